// How a plot finds room for its pieces and draws them: the layout of tick
// labels, axis titles, title and legend around the data area, then the
// background, grid, axes, curves, texts, legend, markers and marker lines,
// all in pixels of the plot rectangle except the curves, which draw in data
// units through the data-area mapping.
#include "XJOPlot.h"

#include "XJOBitmapFont.h"
#include "XJODrawContext.h"
#include "XJODrawPrimitives.h"
#include "XJOOpenGLLighting.h"
#include "XJOTolerance.h"
#include "XJOView.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace xjplot_draw
{
// Sizes in pixels. kMinPlot is kMinData plus one kMargin, so the tests in LayoutWithSizes that add
// a label size to kMinPlot already include the margin on that side.
const int kMargin = 15;
const int kMinPlot = 105;
const int kMinData = 90;

// The pair is width first, then height.
XJIntPair TextSize(XJDrawContext* context, int font, const XJString& text)
{
    return XJBitmapFontGetTextSize(context ? context->GetFont(font) : nullptr, text);
}

void SendColor(const XJColor& c)
{
    glColor3ub(c.r, c.g, c.b);
}

bool IsDefined(float v)
{
    return !(v > XJ_FLOAT_UNDEFINED_LIMIT);
}
} // namespace xjplot_draw

// ---------------------------------------------------------------------------
// Layout.

XJString XJPlot::GetAxisTitleText(bool xAxis) const
{
    // MeasureTexts and the drawing code both take the text from here, so the room reserved fits
    // what is drawn. The added numbers are the ends of the data, not of the axis, converted to
    // displayed units.
    const XJPlotAxis& axis = xAxis ? m_xAxis : m_yAxis;
    const XJFloatRange& data = xAxis ? m_xDataRange : m_yDataRange;
    if (!m_bShowDataRange || data.IsUndefined())
        return axis.GetTitle();
    const XJAxisScale& scale = axis.GetScale();
    return XJString::Format("%s (min: %g, max: %g)", ~axis.GetTitle(),
                            double(scale.ToDisplay(data.min)), double(scale.ToDisplay(data.max)));
}

// Shared by MeasureLegend and DrawLegend; a different text in either would make the box the wrong
// width.
XJString XJPlot::LegendText(const XJPlotCurve& curve) const
{
    return m_bLegendUsesLegendNames ? curve.GetLegendName() : curve.GetName();
}

// Keeps the widest and the tallest label of each axis. An axis that does not count its labels
// reports 0, so its labels are still drawn but get no room beyond the margin.
void XJPlot::MeasureTickLabels(XJDrawContext* context, XJPlotTextSizes& sizes)
{
    using namespace xjplot_draw;
    sizes.xLabelWidth = sizes.xLabelHeight = sizes.yLabelWidth = sizes.yLabelHeight = 0;
    for (int a = 0; a < 2; ++a)
    {
        const XJPlotAxis& axis = a == 0 ? m_xAxis : m_yAxis;
        if (!axis.GetCountLabelsInLayout())
            continue;
        int& w = a == 0 ? sizes.xLabelWidth : sizes.yLabelWidth;
        int& h = a == 0 ? sizes.xLabelHeight : sizes.yLabelHeight;
        const XJStringArray& labels = axis.GetTickLabels();
        for (int i = 0; i < labels.GetNumItems(); ++i)
        {
            const XJIntPair size = TextSize(context, m_iTickFont, labels[i]);
            w = std::max(w, size.first);
            h = std::max(h, size.second);
        }
    }
}

// The sizes here mirror the offsets used in DrawLegend and must change together with them. Two
// curves with texts of 40x12 and 50x12 need 80x40 without a title, and 98x56 with a title of
// 90x12.
void XJPlot::MeasureLegend(XJDrawContext* context, int* width, int* height)
{
    using namespace xjplot_draw;
    int w = 0, h = 0;
    for (int i = 0; i < m_curves.GetNumItems(); ++i)
    {
        const XJPlotCurve* curve = m_curves[i];
        if (!XJPlotCurve::IsVisible(curve))
            continue;
        const XJIntPair size = TextSize(context, m_iLegendFont, LegendText(*curve));
        w = std::max(w, size.first);
        // Four pixels separate one row from the next.
        h += size.second + 4;
    }
    // Room for the 20 pixel line sample and a gap of 2 before the text.
    w += 22;
    if (!m_legendTitle.IsEmpty())
    {
        const XJIntPair size = TextSize(context, m_iLegendFont, m_legendTitle);
        // 4 pixels below the title plus a border of 4 at the top and at the bottom.
        h += size.second + 12;
        // The title has no line sample beside it, so it competes with the full row width, sample
        // included.
        w = std::max(w, size.first) + 8;
    }
    else
    {
        h += 8;
        w += 8;
    }
    *width = w;
    *height = h;
}

XJPlotTextSizes XJPlot::MeasureTexts(XJDrawContext* context)
{
    using namespace xjplot_draw;
    XJPlotTextSizes sizes;
    MeasureTickLabels(context, sizes);
    if (m_xAxis.GetShowTitle())
        sizes.xTitleHeight = TextSize(context, m_iXTitleFont, GetAxisTitleText(true)).second;
    if (m_yAxis.GetShowTitle())
        sizes.yTitleWidth = TextSize(context, m_iYTitleFont, GetAxisTitleText(false)).first;
    if (m_bShowTitle)
        sizes.titleHeight = TextSize(context, m_iTitleFont, m_title).second;
    if (m_bShowLegend)
        MeasureLegend(context, &sizes.legendWidth, &sizes.legendHeight);
    return sizes;
}

// Does nothing while the layout is current. Any change to the texts, fonts, sizes or axis ranges
// has to set m_bNeedsLayout, or Draw goes on using the old places.
void XJPlot::Layout(XJDrawContext* context)
{
    if (!m_bNeedsLayout)
        return;
    LayoutWithSizes(MeasureTexts(context));
}

// Needs only numbers, no drawing context. Room is granted in order: the plot itself, tick labels,
// axis titles, then the title, each only if the one before it fitted. The legend is tried on its
// own afterwards, against the width that is left.
void XJPlot::LayoutWithSizes(const XJPlotTextSizes& sizes)
{
    using namespace xjplot_draw;
    int left = kMargin, bottom = kMargin, top = kMargin, right = kMargin;
    m_bRoomPlot = m_bRoomTickLabels = m_bRoomAxisTitles = m_bRoomTitle = m_bRoomLegend = false;
    const int W = m_plotRect.GetWidth();
    const int H = m_plotRect.GetHeight();

    m_bRoomPlot = W >= kMinPlot && H >= kMinPlot;
    if (m_bRoomPlot)
    {
        m_bRoomTickLabels = W >= sizes.yLabelWidth + kMinPlot && H >= sizes.xLabelHeight + kMinPlot;
        if (m_bRoomTickLabels)
        {
            // From here the margins grow as pieces are accepted. In a 400x300 plot with y labels
            // 30 wide and x labels 12 high, left is 45 and bottom 27; a y title 50 wide and an x
            // title 14 high make them 95 and 41.
            bottom = sizes.xLabelHeight + kMargin;
            left = sizes.yLabelWidth + kMargin;
            const int hx = m_xAxis.GetShowTitle() ? sizes.xTitleHeight : 0;
            const int wy = m_yAxis.GetShowTitle() ? sizes.yTitleWidth : 0;
            m_bRoomAxisTitles = W >= left + kMinData + wy && H >= bottom + kMinData + hx;
            if (m_bRoomAxisTitles)
            {
                left += wy;
                bottom += hx;
                // The title only takes height. In the same plot, 41 + 90 + 16 is well under 300,
                // so a title 16 high fits and top becomes 31.
                if (m_bShowTitle && bottom + kMinData + sizes.titleHeight <= H)
                {
                    m_bRoomTitle = true;
                    top = sizes.titleHeight + kMargin;
                }
            }
        }
    }

    m_aiLegendBox[0] = m_aiLegendBox[1] = m_aiLegendBox[2] = m_aiLegendBox[3] = 0;
    // The scale is 1 when the legend has room and 0 otherwise; no value in between is set here.
    m_fLegendScale = 0.0f;
    if (m_bShowLegend)
    {
        // The legend may only use width beyond the minimum data width. In the example that is 400
        // - 90 - 95 = 215, enough for a legend 98 wide.
        const int space = W - kMinData - left;
        if (sizes.legendWidth < space)
        {
            m_bRoomLegend = true;
            m_fLegendScale = 1.0f;
            m_aiLegendBox[2] = sizes.legendWidth;
            // A legend taller than the data area is cut to that height; DrawLegend then leaves out
            // the rows that do not fit.
            m_aiLegendBox[3] = std::min(sizes.legendHeight, H - bottom - top);
            right = sizes.legendWidth + kMargin;
            // The box ends 7 pixels from the right edge. As right includes the full margin of 15,
            // 8 pixels stay free between the data area and the box. Its top lines up with the top
            // of the data area.
            m_aiLegendBox[0] = int(float(W - sizes.legendWidth) - 7.0f);
            m_aiLegendBox[1] = int(float(H - top - m_aiLegendBox[3]));
        }
    }

    if (m_bRoomPlot)
    {
        m_dataPixels.SetOrigin(m_plotRect.GetX() + left, m_plotRect.GetY() + bottom);
        // For the example this gives 400 - 95 - 113 = 192 by 300 - 31 - 41 = 228 pixels.
        m_dataPixels.SetSize(W - left - right, H - top - bottom);
    }
    else
    {
        m_dataPixels.SetOrigin(0, 0);
        m_dataPixels.SetSize(0, 0);
    }
    const int w = m_dataPixels.GetWidth(), h = m_dataPixels.GetHeight();
    // Both mappings cover the same pixels: m_dataPixels counts in pixels, m_dataArea in raw axis
    // units. The axis ends are copied in here, so the axes must have their final range before the
    // layout runs.
    m_dataPixels.SetWindow(0.0f, float(w), 0.0f, float(h));
    m_dataArea.SetOrigin(m_dataPixels.GetX(), m_dataPixels.GetY());
    m_dataArea.SetSize(w, h);
    m_dataArea.SetWindow(m_xAxis.GetMin(), m_xAxis.GetMax(), m_yAxis.GetMin(), m_yAxis.GetMax());
    m_bNeedsLayout = false;
}

// ---------------------------------------------------------------------------
// Drawing.

bool XJWindowMapping::Apply(XJDrawContext* context) const
{
    if (!context)
        return false;
    // Both results are kept in variables so that the projection is set even when the viewport call
    // fails.
    const bool viewport = context->SetViewport(m_iX, m_iY, m_iWidth, m_iHeight, 1);
    const bool projection =
        context->SetProjection(false, XJRectF(m_fXMin, m_fYMin, m_fXMax, m_fYMax), 1, -1.0f, 1.0f);
    context->SetViewport(m_iX, m_iY, m_iWidth, m_iHeight, 1);
    return viewport && projection;
}

// Turns data units into pixels of the plot rectangle, so callers can add pixel offsets such as
// half a tick. It reads m_dataArea and is therefore only meaningful after the layout.
void XJPlot::MapToPlot(float x, float y, float* px, float* py) const
{
    XJWindowMapping::MapPoint(m_plotRect, m_dataArea, x, y, px, py);
}

// The position of each axis is a value on the other one, hence the swapped ranges. With position 0
// and a y range of 20..80, the x axis is drawn at 20, on the edge, rather than outside the data
// area.
void XJPlot::GetCrossing(float* x, float* y) const
{
    *y = m_xAxis.ClampPosition(m_yAxis.GetRange());
    *x = m_yAxis.ClampPosition(m_xAxis.GetRange());
}

// Returns false and draws nothing if there is no context or no such font.
bool XJPlot::DrawText(XJDrawContext* context, int font, const XJString& text, int hAlign,
                      int vAlign, float x, float y, int maxWidth)
{
    XJBitmapFont* f = context ? context->GetFont(font) : nullptr;
    if (!f)
        return false;
    return f->DrawText(text, hAlign, vAlign, maxWidth, nullptr, x, y, false, false);
}

// Expects the data-area mapping and the line stipple to be set already, as DrawCurves does,
// because the vertices are sent in data units.
bool XJPlotCurve::Draw(XJDrawContext* context, const XJColor& background)
{
    using namespace xjplot_draw;
    if (!context)
        return false;
    const XJColor line = XJPlot::ContrastColor(m_lineColor, background);
    const unsigned char rgb[3] = {line.r, line.g, line.b};
    context->SetColor3ub(rgb);
    context->SetLineWidth(m_iLineWidth);
    context->SetFontIndex(0);
    // The two arrays may differ in length; only indices present in both are read.
    const int n = std::min(m_xValues.GetNumItems(), m_yValues.GetNumItems());
    // A step below 1 would never move on: every point is drawn then.
    const int step = GetDrawStep();
    bool open = false;
    // Only every step-th point is looked at. With 10 points and a step of 3 these are 0, 3, 6 and
    // 9, so an undefined point 4 does not break the line.
    for (int i = 0; i < n; i += step)
    {
        const float x = m_xValues[i], y = m_yValues[i];
        if (!IsDefined(x) || !IsDefined(y))
        {
            // An undefined point breaks the strip.
            if (open)
                glEnd();
            open = false;
            continue;
        }
        // A strip is opened only at a defined point, and open keeps glBegin and glEnd paired. A
        // lone defined point between two undefined ones forms a strip of one vertex, which shows
        // no line.
        if (!open)
            glBegin(GL_LINE_STRIP);
        open = true;
        glVertex2f(x, y);
    }
    if (open)
        glEnd();
    if (m_bShowPointLabels && m_labels.GetNumItems() > 0)
    {
        const XJColor labelColor = XJPlot::ContrastColor(m_pointLabelColor, background);
        const unsigned char lrgb[3] = {labelColor.r, labelColor.g, labelColor.b};
        context->SetColor3ub(lrgb);
        // Label i belongs to point i, and the same step is used as for the line, so labels appear
        // only at points the line visited.
        for (int i = 0; i < n && i < m_labels.GetNumItems(); i += step)
            if (!m_labels[i].IsEmpty() && IsDefined(m_xValues[i]) && IsDefined(m_yValues[i]))
                context->DrawText2D(m_labels[i], m_xValues[i], m_yValues[i]);
    }
    return true;
}

// Works in pixels of the plot rectangle, so that mapping must be active. Each line runs across the
// whole range of the other axis.
void XJPlot::DrawGrid(XJDrawContext* context)
{
    context->SetLineWidth(m_iGridLineWidth);
    xjplot_draw::SendColor(m_gridColor);
    const float x0 = m_xAxis.GetMin(), x1 = m_xAxis.GetMax();
    const float y0 = m_yAxis.GetMin(), y1 = m_yAxis.GetMax();
    for (int a = 0; a < 2; ++a)
    {
        const XJPlotAxis& axis = a == 0 ? m_xAxis : m_yAxis;
        if (!axis.GetShowGridLines())
            continue;
        for (int i = 0; i < axis.GetTickCount(); ++i)
        {
            const float t = axis.GetTickValue(i);
            // The line through zero stays solid.
            context->SetLineStipple(std::fabs(t) < 1e-30f ? 0 : m_iGridStipple);
            float ax, ay, bx, by;
            if (a == 0)
            {
                MapToPlot(t, y0, &ax, &ay);
                MapToPlot(t, y1, &bx, &by);
            }
            else
            {
                MapToPlot(x0, t, &ax, &ay);
                MapToPlot(x1, t, &bx, &by);
            }
            // Each line gets its own glBegin and glEnd because the stipple can change between
            // lines, and OpenGL does not accept that inside a pair.
            glBegin(GL_LINES);
            glVertex2f(ax, ay);
            glVertex2f(bx, by);
            glEnd();
        }
    }
    // Without this the axes, drawn next, would take over the dashes of the grid.
    context->SetLineStipple(0);
}

void XJPlot::DrawAxes(XJDrawContext* context)
{
    context->SetLineWidth(m_iAxisLineWidth);
    xjplot_draw::SendColor(m_effectiveAxes);
    float cx, cy;
    GetCrossing(&cx, &cy);
    float ax, ay, bx, by;
    // Both axes and all ticks go into one GL_LINES batch, where every two vertices make a line.
    // The helpers below must therefore be called before glEnd, send exactly two vertices and
    // change no line state.
    glBegin(GL_LINES);
    MapToPlot(m_xAxis.GetMin(), cy, &ax, &ay);
    MapToPlot(m_xAxis.GetMax(), cy, &bx, &by);
    glVertex2f(ax, ay);
    glVertex2f(bx, by);
    MapToPlot(cx, m_yAxis.GetMin(), &ax, &ay);
    MapToPlot(cx, m_yAxis.GetMax(), &bx, &by);
    glVertex2f(ax, ay);
    glVertex2f(bx, by);
    // Ticks are centred on the axis: a size of 6 reaches 3 pixels to either side.
    const float half = float(m_iTickSize) / 2.0f;
    auto tickX = [&](float t)
    {
        float px, py;
        MapToPlot(t, cy, &px, &py);
        glVertex2f(px, py - half);
        glVertex2f(px, py + half);
    };
    auto tickY = [&](float t)
    {
        float px, py;
        MapToPlot(cx, t, &px, &py);
        glVertex2f(px - half, py);
        glVertex2f(px + half, py);
    };
    if (m_xAxis.GetShowTicks())
        for (int i = 0; i < m_xAxis.GetTickCount(); ++i)
            tickX(m_xAxis.GetTickValue(i));
    // The ends get a tick of their own even when ordinary ticks are hidden, since their labels may
    // lie between two ticks.
    if (m_xAxis.GetShowEndLabels())
    {
        tickX(m_xAxis.GetMin());
        tickX(m_xAxis.GetMax());
    }
    if (m_yAxis.GetShowTicks())
        for (int i = 0; i < m_yAxis.GetTickCount(); ++i)
            tickY(m_yAxis.GetTickValue(i));
    if (m_yAxis.GetShowEndLabels())
    {
        tickY(m_yAxis.GetMin());
        tickY(m_yAxis.GetMax());
    }
    glEnd();
}

// Leaves the data-area mapping active. Whatever draws in pixels afterwards must apply m_plotRect
// again first.
void XJPlot::DrawCurves(XJDrawContext* context)
{
    m_dataArea.Apply(context);
    if (m_bSmoothLines)
        context->SetLineSmooth(true);
    for (int i = 0; i < m_curves.GetNumItems(); ++i)
    {
        XJPlotCurve* curve = m_curves[i];
        // A hidden curve stays hidden, as in the legend and the markers.
        if (!XJPlotCurve::IsVisible(curve))
            continue;
        // Set for each curve, since the curve's own Draw does not touch the stipple and would
        // inherit that of the previous curve.
        context->SetLineStipple(curve->GetLineStipple());
        curve->Draw(context, m_backgroundColor);
    }
    // Restores solid, unsmoothed lines for the pieces drawn later.
    context->SetLineStipple(0);
    context->SetLineSmooth(false);
}

void XJPlot::DrawTickLabels(XJDrawContext* context)
{
    // DrawCurves has just left the data-area mapping in force, while labels are placed in pixels.
    m_plotRect.Apply(context);
    xjplot_draw::SendColor(m_effectiveAxesText);
    float cx, cy;
    GetCrossing(&cx, &cy);
    // Slightly more than the half tick, so text stays clear of it: for size 6 the tick ends at 3
    // pixels and the text starts at 4.
    const float gap = float(m_iTickSize) / 1.5f;
    const bool xInside = !XJFloatEqual(cy, m_yAxis.GetMin());
    const bool yInside = !XJFloatEqual(cx, m_xAxis.GetMin());
    auto xLabel = [&](float t, const XJString& text)
    {
        float px, py;
        MapToPlot(t, cy, &px, &py);
        DrawText(context, m_iTickFont, text, XJBitmapFont::kAlignCentre, XJBitmapFont::kAlignTop,
                 px, py - gap, -1);
    };
    auto yLabel = [&](float t, const XJString& text)
    {
        float px, py;
        MapToPlot(cx, t, &px, &py);
        DrawText(context, m_iTickFont, text, XJBitmapFont::kAlignRight, XJBitmapFont::kAlignMiddle,
                 px - gap, py, -1);
    };
    const XJStringArray& xl = m_xAxis.GetTickLabels();
    // Stops at the shorter of ticks and labels, so a tick without a text never reads past the
    // array.
    for (int i = 0; i < m_xAxis.GetTickCount() && i < xl.GetNumItems(); ++i)
    {
        const float t = m_xAxis.GetTickValue(i);
        if (xInside && XJFloatEqual(t, cy))
            continue;
        xLabel(t, xl[i]);
    }
    const XJStringArray& yl = m_yAxis.GetTickLabels();
    for (int i = 0; i < m_yAxis.GetTickCount() && i < yl.GetNumItems(); ++i)
    {
        const float t = m_yAxis.GetTickValue(i);
        if (yInside && XJFloatEqual(t, cx))
            continue;
        yLabel(t, yl[i]);
    }
    for (int a = 0; a < 2; ++a)
    {
        const XJPlotAxis& axis = a == 0 ? m_xAxis : m_yAxis;
        // The last tick is read at count - 1 below, so an axis without ticks has to be skipped.
        if (!axis.GetShowEndLabels() || axis.GetTickCount() < 1)
            continue;
        const float mn = axis.GetMin(), mx = axis.GetMax();
        const float first = axis.GetFirstTick();
        const float last = axis.GetTickValue(axis.GetTickCount() - 1);
        if (mn != 0.0f && first / mn > 1.0001f)
            a == 0 ? xLabel(mn, axis.GetMinLabel()) : yLabel(mn, axis.GetMinLabel());
        if (last != 0.0f && mx / last > 1.0001f)
            a == 0 ? xLabel(mx, axis.GetMaxLabel()) : yLabel(mx, axis.GetMaxLabel());
    }
}

// Titles sit 5 pixels from the plot edge and are centred on the data area, not on the whole plot.
// The subtraction turns the position of the data area into one relative to the plot rectangle.
void XJPlot::DrawAxisTitles(XJDrawContext* context)
{
    xjplot_draw::SendColor(m_effectiveAxesText);
    const float left = float(m_dataPixels.GetX() - m_plotRect.GetX());
    const float bottom = float(m_dataPixels.GetY() - m_plotRect.GetY());
    const int w = m_dataPixels.GetWidth(), h = m_dataPixels.GetHeight();
    if (m_xAxis.GetShowTitle())
        DrawText(context, m_iXTitleFont, GetAxisTitleText(true), XJBitmapFont::kAlignCentre,
                 XJBitmapFont::kAlignBottom, left + float(w) / 2.0f, 5.0f, w);
    if (m_yAxis.GetShowTitle())
        DrawText(context, m_iYTitleFont, GetAxisTitleText(false), XJBitmapFont::kAlignLeft,
                 XJBitmapFont::kAlignMiddle, 5.0f, bottom + float(h) / 2.0f, h);
}

// Starts at the left edge of the data area and 5 pixels below the top. The layout reserved the
// title height plus 15, so 10 pixels remain between text and data area.
void XJPlot::DrawTitleText(XJDrawContext* context)
{
    xjplot_draw::SendColor(m_effectiveText);
    const int left = m_dataPixels.GetX() - m_plotRect.GetX();
    DrawText(context, m_iTitleFont, m_title, XJBitmapFont::kAlignLeft, XJBitmapFont::kAlignTop,
             float(left), float(m_plotRect.GetHeight() - 5), m_plotRect.GetWidth() - left);
}

// Draws inside the box set by LayoutWithSizes and from top to bottom, with y as the upper edge of
// what is still free. It is called only when the layout found room, so the scale is 1.
void XJPlot::DrawLegend(XJDrawContext* context)
{
    using namespace xjplot_draw;
    m_plotRect.Apply(context);
    const float s = m_fLegendScale;
    const float lx = float(m_aiLegendBox[0]), ly = float(m_aiLegendBox[1]);
    const float lw = float(m_aiLegendBox[2]), lh = float(m_aiLegendBox[3]);
    if (m_bShowLegendBackground)
    {
        const XJColor& c = m_legendBackgroundColor;
        // The legend shares the opacity of the plot background. Blending is switched on only when
        // needed and off again, so the texts that follow are opaque.
        const bool blend = m_iBackgroundAlpha != 255;
        if (blend)
            context->SetBlending(true);
        glColor4ub(c.r, c.g, c.b, static_cast<unsigned char>(blend ? m_iBackgroundAlpha : 255));
        glRectf(lx, ly, lx + lw, ly + lh);
        if (blend)
            context->SetBlending(false);
    }
    // The 4 pixel border counted by MeasureLegend.
    const float x = lx + 4.0f * s;
    float y = ly + lh - 4.0f;
    const int usable = int(lw - 8.0f * s);
    XJBitmapFont* font = context->GetFont(m_iLegendFont);
    if (!m_legendTitle.IsEmpty())
    {
        const int th = TextSize(context, m_iLegendFont, m_legendTitle).second;
        // In a box cut too low the title is left out, and y stays put so that the rows can use its
        // space.
        if (float(th) <= lh - 8.0f)
        {
            SendColor(m_effectiveLegendText);
            DrawText(context, m_iLegendFont, m_legendTitle, XJBitmapFont::kAlignLeft,
                     XJBitmapFont::kAlignTop, x, y, usable);
            y -= float(th + 4);
        }
    }
    // Hidden curves take no row. Leaving at zero also avoids the division by the number of rows
    // below.
    const int visible = GetNumVisibleCurves();
    if (visible == 0)
        return;
    const float dummy = float(TextSize(context, m_iLegendFont, XJString("dummy")).second);
    // Rows share the free height equally but never get lower than a line of text. With 36 pixels
    // for two curves and text 12 high, each row gets 18 and the centres lie at 27 and 9.
    const float row = std::max(dummy, (y - ly) / float(visible));
    if (!(row > 0.0f))
        return;
    for (int i = 0; i < m_curves.GetNumItems(); ++i)
    {
        const XJPlotCurve* curve = m_curves[i];
        if (!XJPlotCurve::IsVisible(curve))
            continue;
        // Rows that share the height exactly put the last centre at the
        // bound itself: that row still fits.
        const float centre = y - row / 2.0f;
        // Ends at the first row that would cross the lower edge, with half a pixel allowed for
        // rounding. With 26 pixels for three rows of 12, the centres would be 20, 8 and -4, so two
        // are drawn.
        if (centre + 0.5f < ly + row / 2.0f)
            break;
        SendColor(m_effectiveLegendText);
        DrawText(context, m_iLegendFont, LegendText(*curve), XJBitmapFont::kAlignLeft,
                 XJBitmapFont::kAlignMiddle, x + 22.0f * s, centre, int(float(usable) - 22.0f * s));
        // The line sample is dropped only if both styles are 3; one of them being 3 is enough to
        // enlarge the symbol by 2.
        const bool both3 = curve->GetStyle2() == 3 && curve->GetStyle3() == 3;
        const bool any3 = curve->GetStyle2() == 3 || curve->GetStyle3() == 3;
        if (!both3)
        {
            context->SetLineWidth(curve->GetLineWidth());
            if (m_bStippleLegendLines)
                context->SetLineStipple(curve->GetLineStipple());
            // The contrast is taken against the legend background here, so the sample can differ
            // in colour from the curve, which is adjusted to the plot background.
            SendColor(ContrastColor(curve->GetLineColor(), m_legendBackgroundColor));
            glBegin(GL_LINES);
            glVertex2f(x, centre);
            glVertex2f(x + 20.0f * s, centre);
            glEnd();
            // Stops the dashes from carrying over to the next row when m_bStippleLegendLines is
            // off, or to whatever is drawn after the legend.
            context->SetLineStipple(0);
        }
        const XJPlotMarkerStyle style = curve->GetMarkerStyle();
        XJPlotSymbol symbol{
            style.type, style.size + (any3 ? 2 : 0), {style.color.r, style.color.g, style.color.b}};
        // Half of the 20 pixel sample, which puts the symbol in the middle of the line.
        XJDrawPlotSymbol(symbol, font, int(x + 10.0f * s), int(centre));
        y -= row;
    }
}

void XJPlot::DrawMarkers(XJDrawContext* context)
{
    using namespace xjplot_draw;
    XJBitmapFont* font = context->GetFont(m_iLegendFont);
    XJIntArray indices;
    for (int c = 0; c < m_curves.GetNumItems(); ++c)
    {
        const XJPlotCurve* curve = m_curves[c];
        if (!XJPlotCurve::IsVisible(curve))
            continue;
        // Worked out again for each curve, because the choice depends on its number of points; the
        // array is only reused as storage.
        GetMarkerIndices(curve->GetNumPoints(), m_iMarkerCount, indices);
        const XJPlotMarkerStyle style = curve->GetMarkerStyle();
        const XJPlotSymbol symbol{
            style.type, style.size, {style.color.r, style.color.g, style.color.b}};
        for (int k = 0; k < indices.GetNumItems(); ++k)
        {
            float x, y;
            if (!curve->GetPoint(indices[k], &x, &y) || !IsDefined(x) || !IsDefined(y))
                continue;
            float px, py;
            MapToPlot(x, y, &px, &py);
            // A point far outside the axis range can map to a pixel value no int can hold, and
            // converting that directly would be undefined.
            XJDrawPlotSymbol(symbol, font, XJPlotClampToInt(px), XJPlotClampToInt(py));
        }
    }
}

// A line is drawn only if its position is defined and within the axis range, ends included.
// Outside, it would run beyond the data area, as nothing here clips to it. With neither line shown
// the batch is simply empty.
void XJPlot::DrawMarkerLines(XJDrawContext* context)
{
    context->SetLineWidth(1);
    xjplot_draw::SendColor(ContrastColor(m_markerLineColor, m_backgroundColor));
    const XJFloatRange& xr = m_xAxis.GetRange();
    const XJFloatRange& yr = m_yAxis.GetRange();
    float ax, ay, bx, by;
    glBegin(GL_LINES);
    if (m_bShowVerticalMarkerLine && xjplot_draw::IsDefined(m_fMarkerX) && m_fMarkerX >= xr.min &&
        m_fMarkerX <= xr.max)
    {
        MapToPlot(m_fMarkerX, yr.min, &ax, &ay);
        MapToPlot(m_fMarkerX, yr.max, &bx, &by);
        glVertex2f(ax, ay);
        glVertex2f(bx, by);
    }
    if (m_bShowHorizontalMarkerLine && xjplot_draw::IsDefined(m_fMarkerY) && m_fMarkerY >= yr.min &&
        m_fMarkerY <= yr.max)
    {
        MapToPlot(xr.min, m_fMarkerY, &ax, &ay);
        MapToPlot(xr.max, m_fMarkerY, &bx, &by);
        glVertex2f(ax, ay);
        glVertex2f(bx, by);
    }
    glEnd();
}

// Gives the callback a default state and its own modelview matrix, then puts both back. The
// callback must leave as many matrices on the stack as it found.
void XJPlot::RunDrawCallback(XJDrawContext* context, XJView* view)
{
    if (!m_pfCallback)
        return;
    XJPlotDrawInfo info{context, view, this, m_plotRect, m_dataArea, m_dataPixels};
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    context->SetDefaultState();
    glColor3ub(255, 255, 255);
    m_pfCallback(info, m_iCallbackArgument, m_pCallbackUserData);
    // The callback may have switched to another matrix stack, and the pop has to act on the
    // modelview one.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    context->SetDefaultState();
    // Takes the two-sided setting from the view again after the reset to default state.
    if (view && view->GetLighting())
        context->SetTwoSidedLighting(view->GetLighting()->GetTwoSided());
}

// The order of the steps is the stacking order, as the depth test is off: each piece paints over
// those before it. The mapping switches between plot pixels and data units along the way, so each
// stage has to start under the right one.
bool XJPlot::Draw(XJDrawContext* context, XJView* view)
{
    using namespace xjplot_draw;
    if (!context)
        return false;
    // Must come before the layout, which measures the tick labels and copies the axis ends into
    // the data mapping.
    if (m_xAxis.IsChanged() || m_yAxis.IsChanged())
        UpdateAxes();
    Layout(context);

    context->SetDepthTest(false);
    context->SetLighting(false);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // With the identity here only the projection matters, so coordinates are plain pixels of the
    // plot. The caller's matrix returns with the pop near the end.
    glLoadIdentity();
    m_plotRect.Apply(context);

    const float W = float(m_plotRect.GetWidth()), H = float(m_plotRect.GetHeight());
    const XJColor& bg = m_backgroundColor;
    if (m_iBackgroundAlpha == 255)
    {
        SendColor(bg);
        glRectf(0.0f, 0.0f, W, H);
    }
    else
    {
        context->SetBlending(true);
        glColor4ub(bg.r, bg.g, bg.b, static_cast<unsigned char>(m_iBackgroundAlpha));
        glRectf(0.0f, 0.0f, W, H);
        context->SetBlending(false);
    }
    m_plotRect.Apply(context);

    // The texts and axes below read the effective colours, so these have to be brought up to date
    // first, for the message in the other branch too.
    UpdateEffectiveColors();
    // Hidden curves count here: a plot whose curves are all hidden still shows its grid and axes
    // instead of the message.
    if (m_bRoomPlot && m_curves.GetNumItems() > 0)
    {
        if (m_xAxis.GetShowGridLines() || m_yAxis.GetShowGridLines())
            DrawGrid(context);
        DrawAxes(context);
        DrawCurves(context);
        if (m_bRoomTickLabels)
            DrawTickLabels(context);
        // DrawTickLabels applies this mapping itself but may have been skipped, in which case the
        // one from DrawCurves is still active.
        m_plotRect.Apply(context);
        if (m_bRoomAxisTitles)
            DrawAxisTitles(context);
        if (m_bRoomTitle)
            DrawTitleText(context);
        if (m_bRoomLegend)
            DrawLegend(context);
        if (m_bShowMarkers)
        {
            m_plotRect.Apply(context);
            DrawMarkers(context);
        }
        if (m_bShowMarkerLines)
        {
            m_plotRect.Apply(context);
            DrawMarkerLines(context);
        }
    }
    else
    {
        SendColor(m_effectiveText);
        // Having no curves takes precedence: a plot that is both empty and too small reports the
        // missing data.
        const bool empty = m_curves.GetNumItems() == 0;
        DrawText(context, empty ? m_iTitleFont : 0,
                 XJString(empty ? "No plot data to display" : "No room to display curves"),
                 XJBitmapFont::kAlignCentre, XJBitmapFont::kAlignMiddle, W / 2.0f, H / 2.0f,
                 m_plotRect.GetWidth());
    }
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // Runs after the pop, and for empty or too small plots as well. The viewport and projection
    // changed while drawing are put back only afterwards, and the result of that is what Draw
    // returns.
    RunDrawCallback(context, view);
    return context->ReapplyViewportAndProjection();
}
