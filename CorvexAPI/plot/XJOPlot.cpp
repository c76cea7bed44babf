// Plot bookkeeping: curves with their points and ranges, the plot's curve
// list, axes fitting and placement, window mappings, and the manager's
// list of plots with free ids and unique titles.
#include "XJOPlot.h"

#include <cfloat>
#include <new>

// Keeps the result within 2^29 either way, so the difference of two clamped values is at most 2^30
// and still fits an int. UpdatePlotRect relies on this when it subtracts edges.
int XJPlotClampToInt(double v)
{
    const double limit = double(1 << 29);
    // Only NaN differs from itself. It must be caught first, since it would fail both limit tests
    // below and reach the cast, which is undefined for it.
    if (!(v == v))
        return 0;
    if (v >= limit)
        return 1 << 29;
    if (v <= -limit)
        return -(1 << 29);
    // The cast cuts towards zero: 2.7 becomes 2 and -2.7 becomes -2.
    return static_cast<int>(v);
}

// ---------------------------------------------------------------------------
// Window mapping.

XJWindowMapping::XJWindowMapping()
    : m_iX(0), m_iY(0), m_iWidth(0), m_iHeight(0), m_fXMin(0.0f), m_fXMax(0.0f), m_fYMin(0.0f),
      m_fYMax(0.0f), m_fUnitsX(0.0f), m_fUnitsY(0.0f)
{
}

void XJWindowMapping::SetOrigin(int x, int y)
{
    m_iX = x;
    m_iY = y;
    UpdateScale();
}

void XJWindowMapping::SetSize(int width, int height)
{
    m_iWidth = width;
    m_iHeight = height;
    UpdateScale();
}

// The ends are not sorted. A minimum above the maximum gives negative units per pixel, and
// MapPoint then mirrors that axis.
void XJWindowMapping::SetWindow(float xMin, float xMax, float yMin, float yMax)
{
    m_fXMin = xMin;
    m_fXMax = xMax;
    m_fYMin = yMin;
    m_fYMax = yMax;
    UpdateScale();
}

void XJWindowMapping::GetOrigin(int* x, int* y) const
{
    *x = m_iX;
    *y = m_iY;
}

void XJWindowMapping::GetSize(int* width, int* height) const
{
    *width = m_iWidth;
    *height = m_iHeight;
}

void XJWindowMapping::GetWindow(float* xMin, float* xMax, float* yMin, float* yMax) const
{
    *xMin = m_fXMin;
    *xMax = m_fXMax;
    *yMin = m_fYMin;
    *yMax = m_fYMax;
}

void XJWindowMapping::GetUnitsPerPixel(float* x, float* y) const
{
    *x = m_fUnitsX;
    *y = m_fUnitsY;
}

// Derives the units per pixel from size and window, so every setter that changes one of these has
// to call it.
void XJWindowMapping::UpdateScale()
{
    // A window from 0 to 10 over 200 pixels gives 0.05 units per pixel. A size of 0 gives 0, which
    // MapPoint takes as the mark of a missing extent.
    m_fUnitsX = m_iWidth != 0 ? (m_fXMax - m_fXMin) / float(m_iWidth) : 0.0f;
    m_fUnitsY = m_iHeight != 0 ? (m_fYMax - m_fYMin) / float(m_iHeight) : 0.0f;
}

// Goes from source units to pixels, then from pixels to target units. With a source window from 0
// at 0.05 units per pixel and origin 50, x = 5 lands on pixel 150; a target with origin 100, 1
// unit per pixel and minimum 0 turns that into 50.
void XJWindowMapping::MapPoint(const XJWindowMapping& target, const XJWindowMapping& source,
                               float x, float y, float* outX, float* outY)
{
    // A source with no extent at all gives 0, 0, whatever the target's window is.
    if (source.m_fUnitsX == 0.0f && source.m_fUnitsY == 0.0f)
    {
        *outX = 0.0f;
        *outY = 0.0f;
        return;
    }
    // A zero extent on one side only leaves that coordinate at the origin
    // instead of dividing by nothing.
    const float px = source.m_fUnitsX != 0.0f
                         ? float(source.m_iX) + (x - source.m_fXMin) / source.m_fUnitsX
                         : float(source.m_iX);
    const float py = source.m_fUnitsY != 0.0f
                         ? float(source.m_iY) + (y - source.m_fYMin) / source.m_fUnitsY
                         : float(source.m_iY);
    *outX = (px - float(target.m_iX)) * target.m_fUnitsX + target.m_fXMin;
    *outY = (py - float(target.m_iY)) * target.m_fUnitsY + target.m_fYMin;
}

// ---------------------------------------------------------------------------
// Curve.

XJPlotCurve::XJPlotCurve()
    : XJObject("XJPlotCurve"), m_iID(-1), m_name("Curve name"), m_legendName("Curve"),
      m_bShowPointLabels(true), m_pointLabelColor(255, 255, 255), m_aiStyle{0, 0, 0},
      m_iLineWidth(1), m_iLineStipple(0), m_lineColor(254, 254, 254), m_iMarkerType(0),
      m_iMarkerSize(7), m_markerColor(254, 254, 254), m_bVisible(true), m_iPointStep(1)
{
}

XJPlotCurve::XJPlotCurve(const XJPlotCurve& other) : XJPlotCurve()
{
    CopyFrom(other);
}

XJPlotCurve& XJPlotCurve::operator=(const XJPlotCurve& other)
{
    // Self-assignment is passed over, so the lists are never copied onto themselves.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

XJPlotCurve::~XJPlotCurve() {}

// The id is copied too. If a plot holds both the curve and its copy, a search by id finds
// whichever comes first in the list.
void XJPlotCurve::CopyFrom(const XJPlotCurve& other)
{
    m_iID = other.m_iID;
    m_name = other.m_name;
    m_legendName = other.m_legendName;
    m_xValues = other.m_xValues;
    m_yValues = other.m_yValues;
    m_labels = other.m_labels;
    for (int i = 0; i < 3; ++i)
        m_aiStyle[i] = other.m_aiStyle[i];
    m_xRange = other.m_xRange;
    m_yRange = other.m_yRange;
    m_iLineWidth = other.m_iLineWidth;
    m_iLineStipple = other.m_iLineStipple;
    m_lineColor = other.m_lineColor;
    m_iMarkerType = other.m_iMarkerType;
    m_iMarkerSize = other.m_iMarkerSize;
    m_markerColor = other.m_markerColor;
    m_bVisible = other.m_bVisible;
}

// Adds to both lists or to neither and widens the ranges only after that. The plot that holds the
// curve is not told; its axes take in the new point at the next UpdateAxes.
bool XJPlotCurve::AddPoint(float x, float y)
{
    const int n = m_yValues.GetNumItems();
    if (!m_xValues.SetGrow(m_xValues.GetNumItems(), x))
        return false;
    if (!m_yValues.SetGrow(n, y))
    {
        // Takes the x value back out, so that a failed call does not leave x one longer than y.
        m_xValues.Remove(m_xValues.GetNumItems() - 1, 1);
        return false;
    }
    m_xRange.Add(x);
    m_yRange.Add(y);
    return true;
}

// The label goes in first, so that a point which cannot be added leaves just the label to take
// back.
bool XJPlotCurve::AddPoint(float x, float y, const XJString& label)
{
    if (!m_labels.Add(label))
        return false;
    if (!AddPoint(x, y))
    {
        m_labels.Remove(m_labels.GetNumItems() - 1, 1);
        return false;
    }
    return true;
}

bool XJPlotCurve::SetPoint(int index, float x, float y)
{
    if (index < 0 || index >= m_xValues.GetNumItems() || index >= m_yValues.GetNumItems())
        return false;
    m_xValues[index] = x;
    m_yValues[index] = y;
    // Ranges can only grow through Add, so a changed point needs a full rebuild. If the x values
    // 1, 5, 9 become 1, 5, 4, the maximum has to drop to 5.
    UpdateRanges();
    return true;
}

bool XJPlotCurve::SetData(const XJFloatArray& x, const XJFloatArray& y)
{
    m_xValues = x;
    m_yValues = y;
    // A copy that ran out of memory leaves shorter lists; report it.
    const bool ok =
        m_xValues.GetNumItems() == x.GetNumItems() && m_yValues.GetNumItems() == y.GetNumItems();
    // Runs even when a copy fell short, so the ranges describe what is stored and not what was
    // asked for.
    UpdateRanges();
    return ok;
}

// The old points are freed before the new ones are read, so x and y must not point into this
// curve's own lists. A count of 0 or a null pointer leaves an empty curve and counts as success.
bool XJPlotCurve::SetData(int count, const float* x, const float* y)
{
    m_xValues.Free();
    m_yValues.Free();
    bool ok = true;
    if (count > 0 && x && y)
        ok = m_xValues.SetData(x, count) && m_yValues.SetData(y, count);
    UpdateRanges();
    return ok;
}

// On false neither output is written; callers must test the answer before using x and y.
bool XJPlotCurve::GetPoint(int index, float* x, float* y) const
{
    if (index < 0 || index >= m_xValues.GetNumItems() || index >= m_yValues.GetNumItems())
        return false;
    *x = m_xValues[index];
    *y = m_yValues[index];
    return true;
}

// This only shortens: with 10 points a count of 4 removes 6 from index 4 on, while a count of 20
// changes nothing. Labels are cut only on request.
void XJPlotCurve::SetNumPoints(int count, bool withLabels)
{
    if (count < 0)
        count = 0;
    if (m_xValues.GetNumItems() > count)
        m_xValues.Remove(count, m_xValues.GetNumItems() - count);
    if (m_yValues.GetNumItems() > count)
        m_yValues.Remove(count, m_yValues.GetNumItems() - count);
    if (withLabels && m_labels.GetNumItems() > count)
        m_labels.Remove(count, m_labels.GetNumItems() - count);
    UpdateRanges();
}

// Empties points, labels and ranges; names, colours and line style stay as they were.
void XJPlotCurve::Clear()
{
    m_xValues.Free();
    m_yValues.Free();
    m_labels.Free();
    m_xRange.SetUndefined();
    m_yRange.SetUndefined();
}

// Rebuilds both ranges from nothing, which is how they can shrink. A curve without points ends
// with undefined ranges, and UpdateAxes keeps those out of the data range.
void XJPlotCurve::UpdateRanges()
{
    m_xRange.SetUndefined();
    m_yRange.SetUndefined();
    for (int i = 0; i < m_xValues.GetNumItems(); ++i)
        m_xRange.Add(m_xValues[i]);
    for (int i = 0; i < m_yValues.GetNumItems(); ++i)
        m_yRange.Add(m_yValues[i]);
}

// The index is not compared with the number of points, and one past the end lengthens the label
// list.
bool XJPlotCurve::SetPointLabel(int index, const XJString& label)
{
    if (index < 0)
        return false;
    return m_labels.SetGrow(index, label);
}

XJString XJPlotCurve::GetPointLabel(int index) const
{
    if (index < 0 || index >= m_labels.GetNumItems())
        return XJString("");
    return m_labels[index];
}

XJPlotMarkerStyle XJPlotCurve::GetMarkerStyle() const
{
    XJPlotMarkerStyle style;
    style.type = m_iMarkerType;
    style.size = m_iMarkerSize;
    style.color = m_markerColor;
    return style;
}

// ---------------------------------------------------------------------------
// Plot: curves, axes, placement.

XJPlot::XJPlot()
    : XJRefCountClass("XJPlot"), m_iID(-1),
      m_bVisible(true), m_aiViewRect{0, 0, 0, 0}, m_pixelRect{0, 0, 100, 100},
      m_relativeRect(-1.0f, -1.0f, 1.0f, 1.0f), m_bRelative(true), m_title("Default Plot Title"),
      m_bShowTitle(true), m_iTickFont(0), m_iXTitleFont(2), m_iYTitleFont(4), m_iTitleFont(6),
      m_iLegendFont(1), m_backgroundColor(0, 0, 200), m_iBackgroundAlpha(170),
      m_textColor(255, 255, 255), m_fMarkerX(FLT_MAX), m_fMarkerY(FLT_MAX),
      m_markerLineColor(255, 0, 0), m_bShowVerticalMarkerLine(true),
      m_bShowHorizontalMarkerLine(false), m_bShowMarkerLines(true), m_iMarkerCount(3),
      m_bShowMarkers(true), m_bStippleLegendLines(false), m_legendTitle("Curve legend"),
      m_bLegendUsesLegendNames(false), m_aiLegendBox{0, 0, 0, 0}, m_fLegendScale(0.0f),
      m_legendBackgroundColor(100, 100, 255), m_legendTextColor(255, 255, 255), m_bShowLegend(true),
      m_bShowLegendBackground(true), m_bSmoothLines(true), m_iTickSize(5), m_iAxisLineWidth(1),
      m_axesColor(255, 255, 255), m_axesTextColor(255, 255, 255), m_iGridStipple(1),
      m_iGridLineWidth(1), m_gridColor(192, 192, 192), m_bShowDataRange(true),
      m_pfCallback(nullptr), m_iCallbackArgument(0), m_pCallbackUserData(nullptr),
      m_bRoomPlot(true), m_bRoomTickLabels(true), m_bRoomAxisTitles(true), m_bRoomTitle(true),
      m_bRoomLegend(true), m_effectiveText(255, 255, 255), m_effectiveAxes(255, 255, 255),
      m_effectiveAxesText(255, 255, 255), m_effectiveLegendText(255, 255, 255), m_bNeedsLayout(true)
{
    m_xAxis.SetTitle(XJString("X Axis"));
    m_yAxis.SetTitle(XJString("Y Axis"));
    // A new plot has not been fitted yet, so both axes start out as changed; UpdateAxes clears the
    // marks.
    m_xAxis.SetChanged(true);
    m_yAxis.SetChanged(true);
}

XJPlot::~XJPlot()
{
    RemoveCurvesFrom(0);
}

void XJPlot::SetTitle(const XJString& title)
{
    m_title = title;
    m_bNeedsLayout = true;
}

int XJPlot::GetNumVisibleCurves() const
{
    int n = 0;
    for (int i = 0; i < m_curves.GetNumItems(); ++i)
        if (XJPlotCurve::IsVisible(m_curves[i]))
            ++n;
    return n;
}

// Places in the list can be empty, hence the null test. Ids are not forced to be unique, and the
// first match wins.
int XJPlot::IndexOfCurveID(int id) const
{
    for (int i = 0; i < m_curves.GetNumItems(); ++i)
        if (m_curves[i] && m_curves[i]->GetID() == id)
            return i;
    return -1;
}

XJPlotCurve* XJPlot::FindCurve(int id)
{
    const int i = IndexOfCurveID(id);
    return i >= 0 ? m_curves[i] : nullptr;
}

// To go through all curves of one name, pass the last index found plus 1 as the next start. A
// negative start means the beginning.
int XJPlot::FindCurveByName(const XJString& name, int start) const
{
    for (int i = start < 0 ? 0 : start; i < m_curves.GetNumItems(); ++i)
        if (m_curves[i] && m_curves[i]->GetName() == name)
            return i;
    return -1;
}

// The plot owns the curve from this call on, even when adding fails, so the caller must not use
// the pointer after an answer of -1.
int XJPlot::AddCurve(XJPlotCurve* curve)
{
    const int index = m_curves.Add(curve);
    if (index < 0)
    {
        // Ownership passed with the call; nobody else will free it.
        delete curve;
        return -1;
    }
    UpdateAxes();
    return index;
}

bool XJPlot::SetCurveAt(int index, XJPlotCurve* curve)
{
    if (index < 0)
        return false;
    // An index past the end lengthens the list. Setting index 4 in a list of 2 makes it 5 long and
    // puts no curve in places 2 and 3, which is why loops over the curves test each pointer.
    if (index >= m_curves.GetNumItems())
    {
        if (!m_curves.SetSize(index + 1))
        {
            delete curve;
            return false;
        }
    }
    m_curves.Replace(index, curve);
    UpdateAxes();
    return true;
}

// Only marks the axes as changed. Unlike AddCurve it does not refit them, so ticks and data ranges
// keep their old values until UpdateAxes runs.
void XJPlot::RemoveCurveAt(int index)
{
    m_curves.RemoveAt(index);
    m_xAxis.SetChanged(true);
    m_yAxis.SetChanged(true);
}

bool XJPlot::RemoveCurveByID(int id)
{
    const int index = IndexOfCurveID(id);
    if (index < 0)
        return false;
    RemoveCurveAt(index);
    return true;
}

// A negative index removes all curves. One past the end returns early and leaves the axes
// unmarked, since nothing changed.
void XJPlot::RemoveCurvesFrom(int index)
{
    if (index < 0)
        index = 0;
    if (index >= m_curves.GetNumItems())
        return;
    m_curves.RemoveFrom(index);
    m_xAxis.SetChanged(true);
    m_yAxis.SetChanged(true);
}

// Refits both axes from the curves' stored ranges, not from their points, so a curve's ranges must
// be up to date beforehand. The old automatic ends go first; otherwise the axes could not shrink
// after a curve is removed.
void XJPlot::UpdateAxes()
{
    m_xAxis.ClearAutoEnds();
    m_yAxis.ClearAutoEnds();
    m_xDataRange.SetUndefined();
    m_yDataRange.SetUndefined();
    for (int i = 0; i < m_curves.GetNumItems(); ++i)
    {
        const XJPlotCurve* curve = m_curves[i];
        if (!curve)
            continue;
        // Hidden curves count too, so showing or hiding one does not by itself move the axes.
        m_xAxis.IncludeRange(curve->GetXRange());
        m_yAxis.IncludeRange(curve->GetYRange());
        // Undefined ranges come from curves without points and must not be merged into the data
        // range.
        if (!curve->GetXRange().IsUndefined())
            m_xDataRange.Extend(curve->GetXRange());
        if (!curve->GetYRange().IsUndefined())
            m_yDataRange.Extend(curve->GetYRange());
    }
    // Both axes need their ticks before either is placed, because each position may be taken from
    // the first tick of the other.
    m_xAxis.ComputeTicks();
    m_yAxis.ComputeTicks();
    // Each axis line lies where the other axis asks for it.
    if (m_yAxis.GetCrossAtFirstTick())
        m_xAxis.SetPosition(m_yAxis.GetFirstTick());
    else if (m_yAxis.GetCrossAtZero())
        m_xAxis.SetPosition(m_yAxis.GetScale().ToRaw(0.0f));
    // The first tick takes precedence over zero when both are asked for; with neither, the axis
    // line keeps its position.
    if (m_xAxis.GetCrossAtFirstTick())
        m_yAxis.SetPosition(m_xAxis.GetFirstTick());
    else if (m_xAxis.GetCrossAtZero())
        m_yAxis.SetPosition(m_xAxis.GetScale().ToRaw(0.0f));
    m_xAxis.SetChanged(false);
    m_yAxis.SetChanged(false);
    m_bNeedsLayout = true;
}

// Stored as corners, not as a size: x = 10 with width 200 becomes 10 and 210. UpdatePlotRect takes
// the difference again.
void XJPlot::SetViewport(int x, int y, int width, int height)
{
    m_aiViewRect[0] = x;
    m_aiViewRect[1] = y;
    m_aiViewRect[2] = x + width;
    m_aiViewRect[3] = y + height;
    UpdatePlotRect();
}

// Switches to fixed placement. The rectangle is used as it stands, without the view's origin, so a
// later SetViewport no longer moves the plot.
void XJPlot::SetPixelViewport(const XJPlotPixelRect& rect)
{
    m_pixelRect = rect;
    m_bRelative = false;
    UpdatePlotRect();
}

void XJPlot::SetRelativeViewport(const XJRectF& rect)
{
    m_relativeRect = rect;
    m_bRelative = true;
    UpdatePlotRect();
}

void XJPlot::UpdatePlotRect()
{
    int left, bottom, right, top;
    if (m_bRelative)
    {
        const double x0 = m_aiViewRect[0], y0 = m_aiViewRect[1];
        // Subtracted as doubles, since the difference of two ints can overflow an int.
        const double w = double(m_aiViewRect[2]) - double(m_aiViewRect[0]);
        const double h = double(m_aiViewRect[3]) - double(m_aiViewRect[1]);
        // Relative coordinates run from -1 to 1 across the view. In a view from 0 to 800, -0.5
        // gives 800 * 0.5 / 2 = 200 and 1 gives 800.
        left = XJPlotClampToInt(double(w) * (1.0 + m_relativeRect.x1) / 2.0 + x0);
        bottom = XJPlotClampToInt(double(h) * (1.0 + m_relativeRect.y1) / 2.0 + y0);
        right = XJPlotClampToInt(double(w) * (1.0 + m_relativeRect.x2) / 2.0 + x0);
        top = XJPlotClampToInt(double(h) * (1.0 + m_relativeRect.y2) / 2.0 + y0);
    }
    else
    {
        left = XJPlotClampToInt(m_pixelRect.left);
        bottom = XJPlotClampToInt(m_pixelRect.bottom);
        right = XJPlotClampToInt(m_pixelRect.right);
        top = XJPlotClampToInt(m_pixelRect.top);
    }
    m_plotRect.SetOrigin(left, bottom);
    m_plotRect.SetSize(right - left, top - bottom);
    // The window is as large as the rectangle in pixels, so one unit is one pixel and coordinates
    // count from the plot's lower left corner.
    m_plotRect.SetWindow(0.0f, float(right - left), 0.0f, float(top - bottom));
    m_bNeedsLayout = true;
}

void XJPlot::SetBackgroundAlpha(int alpha)
{
    m_iBackgroundAlpha = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
}

void XJPlot::SetLegendTitle(const XJString& t)
{
    m_legendTitle = t;
    m_bNeedsLayout = true;
}

void XJPlot::SetLegendUsesLegendNames(bool on)
{
    m_bLegendUsesLegendNames = on;
    m_bNeedsLayout = true;
}

void XJPlot::SetShowLegend(bool on)
{
    m_bShowLegend = on;
    m_bNeedsLayout = true;
}

void XJPlot::SetShowDataRangeInAxisTitles(bool on)
{
    m_bShowDataRange = on;
    m_bNeedsLayout = true;
}

void XJPlot::SetFonts(int tick, int xTitle, int yTitle, int title, int legend)
{
    m_iTickFont = tick;
    m_iXTitleFont = xTitle;
    m_iYTitleFont = yTitle;
    m_iTitleFont = title;
    m_iLegendFont = legend;
    m_bNeedsLayout = true;
}

// The plot just stores userData and does not free it in its destructor, so the owner has to keep
// it alive while the callback is set.
void XJPlot::SetDrawCallback(XJPlotDrawCallback callback, int argument, void* userData)
{
    m_pfCallback = callback;
    m_iCallbackArgument = argument;
    m_pCallbackUserData = userData;
}

void XJPlot::GetLegendBox(int box[4]) const
{
    for (int i = 0; i < 4; ++i)
        box[i] = m_aiLegendBox[i];
}

// Inverts a colour only if all three channels are within 5 of the background. White on (252, 250,
// 255) differs by 3, 5 and 0 and is inverted; a difference of 6 in one channel is enough to keep
// it.
XJColor XJPlot::ContrastColor(const XJColor& color, const XJColor& background)
{
    auto near = [](int a, int b) { return a - b <= 5 && b - a <= 5; };
    XJColor out = color;
    if (near(color.r, background.r) && near(color.g, background.g) && near(color.b, background.b))
        out.Invert();
    return out;
}

// The results go into separate members, so the chosen colours survive a change of background.
// Legend text is compared with the legend's own background, the rest with that of the plot.
void XJPlot::UpdateEffectiveColors()
{
    m_effectiveText = ContrastColor(m_textColor, m_backgroundColor);
    m_effectiveAxes = ContrastColor(m_axesColor, m_backgroundColor);
    m_effectiveAxesText = ContrastColor(m_axesTextColor, m_backgroundColor);
    m_effectiveLegendText = ContrastColor(m_legendTextColor, m_legendBackgroundColor);
}

void XJPlot::GetMarkerIndices(int numPoints, int markerCount, XJIntArray& out)
{
    out.Free();
    // No markers asked for: none drawn (n / 0 has no answer).
    if (markerCount <= 0 || numPoints <= 0)
        return;
    const int k = numPoints / markerCount;
    // More markers than points makes the quotient 0, and then every point is taken: 3 points with
    // 5 markers give 0, 1, 2.
    if (k == 0)
    {
        for (int i = 0; i < numPoints; ++i)
            if (!out.Add(i))
                return;
        return;
    }
    for (int i = k / 2, placed = 0; i < numPoints && placed < k; i += k, ++placed)
        if (!out.Add(i))
            return;
}

// ---------------------------------------------------------------------------
// Manager.

XJPlotManager::XJPlotManager() : XJObject("XJPlotManager") {}

XJPlotManager::~XJPlotManager()
{
    RemoveFrom(0);
}

XJPlot* XJPlotManager::Find(int id) const
{
    const int i = IndexOfID(id);
    return i >= 0 ? m_plots[i] : nullptr;
}

// Returns the first match and steps over empty places, which SetPlotAt can leave when it lengthens
// the list.
int XJPlotManager::IndexOfID(int id) const
{
    for (int i = 0; i < m_plots.GetNumItems(); ++i)
        if (m_plots[i] && m_plots[i]->GetID() == id)
            return i;
    return -1;
}

// The index is optional, and is set to -1 when no plot has the id.
XJPlot* XJPlotManager::FindWithIndex(int id, int* index) const
{
    const int i = IndexOfID(id);
    if (index)
        *index = i;
    return i >= 0 ? m_plots[i] : nullptr;
}

// Finds the smallest id not in use, so gaps are filled: with 0, 1 and 3 taken the answer is 2.
// Nothing is reserved, and a second call gives the same id until a plot takes it.
int XJPlotManager::GetFreeID() const
{
    int id = 0;
    while (IndexOfID(id) >= 0)
        ++id;
    return id;
}

int XJPlotManager::AddPlot(XJPlot* plot)
{
    if (!plot)
        return -1;
    // A negative id means none was given, as in a new plot, and is replaced by a free one. An id
    // of 0 or more is kept, even if another plot already has it.
    if (plot->GetID() < 0)
        plot->SetID(GetFreeID());
    return m_plots.Add(plot);
}

// Unlike AddPlot this gives out no id, so a plot placed here keeps the one it has, even a negative
// one.
void XJPlotManager::SetPlotAt(int index, XJPlot* plot)
{
    if (index < 0)
        return;
    if (index >= m_plots.GetNumItems() && !m_plots.SetSize(index + 1))
        return;
    m_plots.Replace(index, plot);
}

void XJPlotManager::RemoveAt(int index)
{
    m_plots.RemoveAt(index);
}

bool XJPlotManager::Remove(const XJPlot* plot)
{
    return plot && RemoveByID(plot->GetID());
}

bool XJPlotManager::RemoveByID(int id)
{
    const int index = IndexOfID(id);
    if (index < 0)
        return false;
    RemoveAt(index);
    return true;
}

// A negative index empties the whole list, as the destructor does with 0; an index past the end
// does nothing.
void XJPlotManager::RemoveFrom(int index)
{
    if (index < 0)
        index = 0;
    if (index < m_plots.GetNumItems())
        m_plots.RemoveFrom(index);
}

int XJPlotManager::FindByTitle(const XJString& title, int start) const
{
    for (int i = start < 0 ? 0 : start; i < m_plots.GetNumItems(); ++i)
        if (m_plots[i] && m_plots[i]->GetTitle() == title)
            return i;
    return -1;
}

// With the base "Beam" taken, the answer is "Beam 2", or "Beam (2)" with parentheses; numbered
// titles begin at "Beam 1". The title is unique only at the time of the call, so give it to a plot
// in the list before asking for the next one.
XJString XJPlotManager::MakeUniqueTitle(const XJString& base, bool numbered,
                                        bool parenthesised) const
{
    const char* pattern = parenthesised ? "%s (%d)" : "%s %d";
    int number = 1;
    XJString candidate = numbered ? XJString::Format(pattern, ~base, number) : base;
    while (FindByTitle(candidate, 0) >= 0)
    {
        // Raised before use, so the first number added to a plain base is 2. Each pass tries a new
        // title against a finite list, which ends the loop.
        ++number;
        candidate = XJString::Format(pattern, ~base, number);
    }
    return candidate;
}
