// The engine's own 2D plots, drawn as overlays inside a view: axes with
// their scales and ticks, curves of y over x, the plot with its placement,
// colours, legend and marker lines, the layout that decides what fits into
// the plot rectangle, and the manager that lists every plot with its id.
#ifndef XJOPLOT_H
#define XJOPLOT_H

#include "XJONumericArrays.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOStringArray.h"
#include "XJOTemplateArray.h"
#include "XJOValueTypes.h"

// Holds curve data in float arrays and carries it to pixels through window mappings. A manager
// lists reference-counted plots, and each plot contains its two axes by value and an array of
// curve pointers. Text sizes, measured from a draw context or handed in directly, feed the layout,
// whose mappings and room flags stay stored in the plot for the drawing pieces to use. A flag in
// the plot records that this layout is out of date, so it has to be raised after a change and
// dealt with before the stored results are read. After drawing, an optional callback receives
// copies of the mappings.
class XJDrawContext;
class XJPlot;
class XJView;

// Every tick label and end label is printed with this.
extern const char* const XJPlotNumberFormat;

// Pixel positions from values a file may hold: truncated toward zero,
// not-a-number as 0, and kept within +-2^29 so that differences of two of
// them still fit an int.
int XJPlotClampToInt(double v);

// Property ids of the embedded plot (125) and embedded curve (126) groups.
enum
{
    // Every id has its value written out, so adding or moving a line cannot shift the others. Plot
    // ids run without a gap from 21001 to 21022.
    XJ_PS_EP_TITLE = 21001,
    XJ_PS_EP_X_AXIS_TITLE = 21002,
    XJ_PS_EP_Y_AXIS_TITLE = 21003,
    XJ_PF_EP_X_MIN = 21004,
    XJ_PF_EP_X_MAX = 21005,
    XJ_PF_EP_Y_MIN = 21006,
    XJ_PF_EP_Y_MAX = 21007,
    XJ_PB_EP_SHOW_CURVE_LEGEND = 21008,
    XJ_PB_EP_SHOW_MARKER_LINES = 21009,
    XJ_PI_EP_BACKGROUND_ALPHA = 21010,
    XJ_PB_EP_RELATIVE_PLACEMENT = 21011,
    XJ_PF_EP_POS_BOTTOM = 21012,
    XJ_PF_EP_POS_LEFT = 21013,
    XJ_PF_EP_POS_TOP = 21014,
    XJ_PF_EP_POS_RIGHT = 21015,
    XJ_PC_EP_BACKGROUND_COLOR = 21016,
    XJ_PC_EP_TEXT_COLOR = 21017,
    XJ_PC_EP_AXES_COLOR = 21018,
    XJ_PC_EP_AXES_TEXT_COLOR = 21019,
    XJ_PC_EP_AXES_GRIDLINES_COLOR = 21020,
    XJ_PC_EP_CURVELEGEND_BACKGROUND_COLOR = 21021,
    XJ_PC_EP_CURVELEGEND_TEXT_COLOR = 21022,
    // Curve ids start a block of their own at 22001, which leaves 21023 to 22000 free for further
    // plot ids.
    XJ_PS_EC_NAME = 22001,
    XJ_PC_EC_LINE_COLOR = 22002,
    XJ_PI_EC_POINT_MARKER_TYPE = 22003,
    XJ_PI_EC_2DPLOT_BLOCK_ID = 22004,
    XJ_PI_EC_2DPLOT_VARIABLE_IDX_X = 22005,
    XJ_PI_EC_2DPLOT_VARIABLE_IDX_Y = 22006,
    XJ_PC_EC_POINT_MARKER_COLOR = 22007
};

// displayed = raw x scale + offset.
class XJAxisScale
{
  public:
    // Scale 1 and offset 0 make displayed and raw values equal until Set is given another pair.
    XJAxisScale() : m_fScale(1.0f), m_fOffset(0.0f) {}
    // With scale 2 and offset 10, raw 5 is displayed as 5 x 2 + 10 = 20.
    float ToDisplay(float raw) const { return raw * m_fScale + m_fOffset; }
    // Undoes ToDisplay in reverse order: the offset comes off first, then the division. With scale
    // 2 and offset 10, 20 goes back to (20 - 10) / 2 = 5.
    float ToRaw(float displayed) const { return (displayed - m_fOffset) / m_fScale; }
    // A length is the difference of two positions, so the offset cancels out. With scale 2 and
    // offset 10, raw 5 and 8 are displayed as 20 and 26, which are 6 apart, and 3 x 2 gives the
    // same 6. A negative scale turns the sign of the length.
    float ToDisplayLength(float length) const { return length * m_fScale; }
    // Leaves the offset out for the same reason as ToDisplayLength; like ToRaw it divides, so it
    // relies on a scale that is not 0.
    float ToRawLength(float length) const { return length / m_fScale; }
    void Get(float* scale, float* offset) const;
    // A scale of 0 (or not a number) would make every raw value infinite:
    // it is refused and the present pair kept.
    bool Set(float scale, float offset);
    void Reset();
    float GetScale() const { return m_fScale; }
    float GetOffset() const { return m_fOffset; }

  private:
    // Divisor in ToRaw and ToRawLength. Any new code that writes it must keep the rule that Set
    // enforces.
    float m_fScale;
    float m_fOffset;
};

// One axis of a plot: its range, its ticks with their labels, and the switches that steer how both
// are chosen. Tick positions are raw values; GetScale().ToDisplay turns them into displayed ones.
// The axis has no pointer to its plot, so it cannot tell the plot about a change and keeps a flag
// of its own instead.
class XJPlotAxis : public XJObject
{
  public:
    XJPlotAxis();
    void Init();

    // The inline setters for title, position, step and the switches leave this flag as it is. Code
    // that wants such a change noticed calls SetChanged(true) itself.
    bool IsChanged() const { return m_bChanged; }
    void SetChanged(bool changed) { m_bChanged = changed; }
    // Gives direct access to the scale object, which knows nothing of its axis. A new scale set
    // through this reference therefore does not raise the changed flag.
    XJAxisScale& GetScale() { return m_scale; }
    const XJAxisScale& GetScale() const { return m_scale; }

    void SetRange(const XJFloatRange& range);
    void SetMinMax(float min, float max);
    void SetMin(float min);
    void SetMax(float max);
    const XJFloatRange& GetRange() const { return m_range; }
    float GetMin() const { return m_range.min; }
    float GetMax() const { return m_range.max; }
    bool IncludeRange(const XJFloatRange& range);
    void ClearAutoEnds();
    float ClampPosition(const XJFloatRange& range) const;
    void ResetScaling();
    void ComputeTicks();

    const XJString& GetTitle() const { return m_title; }
    void SetTitle(const XJString& title) { m_title = title; }
    const XJStringArray& GetTickLabels() const { return m_tickLabels; }
    const XJString& GetMinLabel() const { return m_minLabel; }
    const XJString& GetMaxLabel() const { return m_maxLabel; }
    float GetPosition() const { return m_fPosition; }
    void SetPosition(float position) { m_fPosition = position; }
    float GetStep() const { return m_fStep; }
    // Stores the step as given and does not recompute the first tick, the count or the labels,
    // which keep their old values until the ticks are worked out again. A step of 0 would put
    // every tick on the first one.
    void SetStep(float step) { m_fStep = step; }
    float GetFirstTick() const { return m_fFirstTick; }
    // Ticks are numbered from 0 to this count less one. With first tick 10, step 2.5 and a count
    // of 4, GetTickValue gives 10, 12.5, 15 and 17.5. It multiplies the step by the index instead
    // of adding it up, so rounding errors do not pile up along the axis.
    int GetTickCount() const { return m_iTickCount; }
    // Raw value of tick i.
    float GetTickValue(int i) const { return m_fFirstTick + static_cast<float>(i) * m_fStep; }

    bool GetCountLabelsInLayout() const { return m_bCountLabelsInLayout; }
    void SetCountLabelsInLayout(bool on) { m_bCountLabelsInLayout = on; }
    bool GetShowTicks() const { return m_bShowTicks; }
    void SetShowTicks(bool on) { m_bShowTicks = on; }
    bool GetShowGridLines() const { return m_bShowGridLines; }
    void SetShowGridLines(bool on) { m_bShowGridLines = on; }
    bool GetShowTitle() const { return m_bShowTitle; }
    void SetShowTitle(bool on) { m_bShowTitle = on; }
    bool GetAutoMin() const { return m_bAutoMin; }
    // Flips the switch only; the range keeps its present minimum until some other call changes it.
    // Minimum, maximum and step have separate switches, so a fixed minimum can go with an
    // automatic maximum.
    void SetAutoMin(bool on) { m_bAutoMin = on; }
    bool GetAutoMax() const { return m_bAutoMax; }
    void SetAutoMax(bool on) { m_bAutoMax = on; }
    bool GetAutoStep() const { return m_bAutoStep; }
    void SetAutoStep(bool on) { m_bAutoStep = on; }
    bool GetCrossAtZero() const { return m_bCrossAtZero; }
    void SetCrossAtZero(bool on) { m_bCrossAtZero = on; }
    bool GetIncludeZero() const { return m_bIncludeZero; }
    void SetIncludeZero(bool on) { m_bIncludeZero = on; }
    bool GetCrossAtFirstTick() const { return m_bCrossAtFirstTick; }
    // The setter does not turn off crossing at zero, so both switches can be on together, and code
    // that picks the crossing has to rank them.
    void SetCrossAtFirstTick(bool on) { m_bCrossAtFirstTick = on; }
    bool GetSnapFirstTick() const { return m_bSnapFirstTick; }
    void SetSnapFirstTick(bool on) { m_bSnapFirstTick = on; }
    bool GetShowEndLabels() const { return m_bShowEndLabels; }
    void SetShowEndLabels(bool on) { m_bShowEndLabels = on; }
    bool GetExactRange() const { return m_bExactRange; }
    void SetExactRange(bool on) { m_bExactRange = on; }

  private:
    bool m_bChanged;
    XJAxisScale m_scale;
    XJFloatRange m_range;
    XJString m_title;
    XJStringArray m_tickLabels;
    XJString m_minLabel;
    XJString m_maxLabel;
    float m_fPosition;
    float m_fStep;
    // Neither this nor the tick count has a setter: callers influence them through the range, the
    // step and the switches.
    float m_fFirstTick;
    int m_iTickCount;
    bool m_bCountLabelsInLayout;
    bool m_bShowTicks;
    bool m_bShowGridLines;
    bool m_bShowTitle;
    bool m_bAutoMin;
    bool m_bAutoMax;
    bool m_bAutoStep;
    bool m_bCrossAtZero;
    bool m_bIncludeZero;
    bool m_bCrossAtFirstTick;
    bool m_bSnapFirstTick;
    bool m_bShowEndLabels;
    bool m_bExactRange;
};

// A plot's placement in window pixels.
struct XJPlotPixelRect
{
    // These are edges, not a size, and bottom comes before top, so a brace list must follow that
    // order: {10, 20, 110, 80} spans 100 by 60 pixels. XJPlot::SetViewport takes x, y, width and
    // height instead.
    int left, bottom, right, top;
};

// A curve's marker symbol: type (0 none, 1..10 shapes), size and colour.
struct XJPlotMarkerStyle
{
    int type;
    int size;
    XJColor color;
};

// A pixel rectangle tied to a world window.
class XJWindowMapping
{
  public:
    XJWindowMapping();
    void SetOrigin(int x, int y);
    void SetSize(int width, int height);
    void SetWindow(float xMin, float xMax, float yMin, float yMax);
    void GetOrigin(int* x, int* y) const;
    void GetSize(int* width, int* height) const;
    void GetWindow(float* xMin, float* xMax, float* yMin, float* yMax) const;
    // Hands out the stored ratios, one for each direction, since the two axes are usually
    // stretched differently.
    void GetUnitsPerPixel(float* x, float* y) const;
    int GetX() const { return m_iX; }
    int GetY() const { return m_iY; }
    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    // Viewport and orthographic projection of the window.
    bool Apply(XJDrawContext* context) const;
    // The point (x, y) of the source's world in the target's world.
    static void MapPoint(const XJWindowMapping& target, const XJWindowMapping& source, float x,
                         float y, float* outX, float* outY);

  private:
    // The ratios depend on both the pixel size and the window, so a change to either makes them
    // stale. The origin plays no part in them.
    void UpdateScale();

    // The pixel side is kept in whole numbers and the world side in floats.
    int m_iX, m_iY;
    int m_iWidth, m_iHeight;
    float m_fXMin, m_fXMax, m_fYMin, m_fYMax;
    float m_fUnitsX, m_fUnitsY;
};

// What the draw callback is told after a plot has drawn.
struct XJPlotDrawInfo
{
    // The context, view and plot are plain pointers to objects that live elsewhere; this struct
    // does not manage their lifetime.
    XJDrawContext* context;
    XJView* view;
    XJPlot* plot;
    // The mappings are held by value, so they are a snapshot: a later layout of the plot does not
    // alter an info struct that was already filled.
    XJWindowMapping plotRect;
    XJWindowMapping dataArea;
    XJWindowMapping dataPixels;
};

// A plain function pointer, so a lambda with captures does not fit; state travels through
// userData. The info arrives by reference, and a callback that needs it after returning should
// copy it.
typedef void (*XJPlotDrawCallback)(const XJPlotDrawInfo& info, int argument, void* userData);

// A series of points with its line, marker and label settings. Coordinates sit in two parallel
// lists, x and y, so entry i of both together forms point i. Methods that add, set or resize
// points must keep the two lists equally long.
class XJPlotCurve : public XJObject
{
  public:
    XJPlotCurve();
    XJPlotCurve(const XJPlotCurve& other);
    XJPlotCurve& operator=(const XJPlotCurve& other);
    ~XJPlotCurve() override;

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    const XJString& GetName() const { return m_name; }
    void SetName(const XJString& name) { m_name = name; }
    const XJString& GetLegendName() const { return m_legendName; }
    // Kept apart from the name: setting one leaves the other unchanged, and the plot has a switch,
    // SetLegendUsesLegendNames, that concerns which of them the legend shows.
    void SetLegendName(const XJString& name) { m_legendName = name; }

    // False when the lists cannot grow (nothing is then added).
    bool AddPoint(float x, float y);
    bool AddPoint(float x, float y, const XJString& label);
    bool SetPoint(int index, float x, float y);
    bool SetData(const XJFloatArray& x, const XJFloatArray& y);
    // One count serves both pointers, so each of them must give access to at least that many
    // values.
    bool SetData(int count, const float* x, const float* y);
    bool GetPoint(int index, float* x, float* y) const;
    // The y list alone decides the number of points, which is right only while the x list has the
    // same length.
    int GetNumPoints() const { return m_yValues.GetNumItems(); }
    void SetNumPoints(int count, bool withLabels);
    void Clear();
    // A reference to the live list, not a copy: points added later show up in it, and it ends with
    // the curve.
    const XJFloatArray& GetXValues() const { return m_xValues; }
    const XJFloatArray& GetYValues() const { return m_yValues; }
    // Returns the stored range without looking at the points, so it is as current as its last
    // update.
    const XJFloatRange& GetXRange() const { return m_xRange; }
    const XJFloatRange& GetYRange() const { return m_yRange; }
    void UpdateRanges();

    bool SetPointLabel(int index, const XJString& label);
    XJString GetPointLabel(int index) const;
    void SetShowPointLabels(bool on) { m_bShowPointLabels = on; }
    bool GetShowPointLabels() const { return m_bShowPointLabels; }
    void SetPointLabelColor(const XJColor& c) { m_pointLabelColor = c; }
    const XJColor& GetPointLabelColor() const { return m_pointLabelColor; }

    void SetLineWidth(int width) { m_iLineWidth = width; }
    int GetLineWidth() const { return m_iLineWidth; }
    void SetLineStipple(int stipple) { m_iLineStipple = stipple; }
    int GetLineStipple() const { return m_iLineStipple; }
    void SetLineColor(const XJColor& c) { m_lineColor = c; }
    const XJColor& GetLineColor() const { return m_lineColor; }
    // Stored without a range check; callers keep to 0 for none or 1 to 10 for a shape.
    void SetMarkerType(int type) { m_iMarkerType = type; }
    int GetMarkerType() const { return m_iMarkerType; }
    void SetMarkerSize(int size) { m_iMarkerSize = size; }
    int GetMarkerSize() const { return m_iMarkerSize; }
    void SetMarkerColor(const XJColor& c) { m_markerColor = c; }
    const XJColor& GetMarkerColor() const { return m_markerColor; }
    // Returned by value, so later changes to the curve do not reach a style already taken.
    XJPlotMarkerStyle GetMarkerStyle() const;
    void SetVisible(bool on) { m_bVisible = on; }
    // Static so that it can be asked about a null pointer, which counts as not visible. Curve
    // slots in a plot may be null, and this one test covers both empty slots and hidden curves.
    static bool IsVisible(const XJPlotCurve* curve) { return curve && curve->m_bVisible; }
    bool IsVisible() const { return m_bVisible; }
    // Keeps the number as given; the lower limit is applied when it is read through GetDrawStep.
    // After SetPointStep(0), GetPointStep returns 0 and GetDrawStep returns 1.
    void SetPointStep(int step) { m_iPointStep = step; }
    int GetPointStep() const { return m_iPointStep; }
    // The step the strip walks by: anything below 1 walks every point.
    int GetDrawStep() const { return m_iPointStep < 1 ? 1 : m_iPointStep; }
    // The method names count from 1 and the array from 0, so style 1 is m_aiStyle[0] and style 3
    // is m_aiStyle[2].
    void SetStyle1(int v) { m_aiStyle[0] = v; }
    void SetStyle2(int v) { m_aiStyle[1] = v; }
    void SetStyle3(int v) { m_aiStyle[2] = v; }
    int GetStyle1() const { return m_aiStyle[0]; }
    int GetStyle2() const { return m_aiStyle[1]; }
    int GetStyle3() const { return m_aiStyle[2]; }

    // Line strip and point labels in the current projection, coloured
    // against the plot background.
    virtual bool Draw(XJDrawContext* context, const XJColor& background);

  private:
    // A member added to this class has to be considered here too, because copying is written by
    // hand and not left to the language.
    void CopyFrom(const XJPlotCurve& other);

    int m_iID;
    XJString m_name;
    XJString m_legendName;
    bool m_bShowPointLabels;
    XJColor m_pointLabelColor;
    XJFloatArray m_xValues;
    XJFloatArray m_yValues;
    // Labels are optional, as the withLabels argument of SetNumPoints shows, so this list must not
    // be used to count points.
    XJStringArray m_labels;
    int m_aiStyle[3];
    XJFloatRange m_xRange;
    XJFloatRange m_yRange;
    int m_iLineWidth;
    int m_iLineStipple;
    XJColor m_lineColor;
    int m_iMarkerType;
    int m_iMarkerSize;
    XJColor m_markerColor;
    bool m_bVisible;
    int m_iPointStep;
};

// Text sizes the layout needs, in pixels; measured with the draw context's
// fonts (XJPlot::MeasureTexts) or given directly.
struct XJPlotTextSizes
{
    // The zero defaults describe a plot without any text, so a caller of LayoutWithSizes need fill
    // in only the sizes that matter to it.
    int xLabelWidth = 0, xLabelHeight = 0; // largest x tick label
    int yLabelWidth = 0, yLabelHeight = 0; // largest y tick label
    int xTitleHeight = 0;                  // 0 when the title is not shown
    // For an axis title only the dimension that takes room from the data area is kept: width for
    // the y title beside it, height for the x title.
    int yTitleWidth = 0;
    int titleHeight = 0;
    int legendWidth = 0, legendHeight = 0;
};

typedef XJAEX<XJPlotCurve*, XJANRC<XJPlotCurve*>, XJADP, XJANP<XJPlotCurve*, XJADP>>
    XJPlotCurveArray;

// A plot with its curves, axes, placement, colours and layout results. It owns its curves but is
// itself reference counted. Many settings have inline setters that only store a value, while
// results such as the mappings, room flags and effective colours are worked out separately and
// kept, so they can lag behind the settings.
class XJPlot : public XJRefCountClass
{
  public:
    XJPlot();
    ~XJPlot() override;

    // Returned by value and virtual, so a derived class can build the title on each call instead
    // of storing it.
    virtual XJString GetTitle() const { return m_title; }
    virtual void SetTitle(const XJString& title);
    virtual bool Draw(XJDrawContext* context, XJView* view);

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    // Accepts null, which counts as not visible, in the same way as the curve's static test.
    static bool IsVisible(const XJPlot* plot) { return plot && plot->m_bVisible; }
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool on) { m_bVisible = on; }

    // -- curves (owned; slots may be null) -----------------------------------
    int GetNumCurves() const { return m_curves.GetNumItems(); }
    // GetNumCurves counts slots, including null ones, so it is the limit for indices and not the
    // number of curves on screen.
    int GetNumVisibleCurves() const;
    // The index goes straight to the array and must lie between 0 and GetNumCurves() - 1. The
    // result can be null even for a valid index.
    XJPlotCurve* GetCurve(int i) { return m_curves[i]; }
    const XJPlotCurve* GetCurveConst(int i) const { return m_curves[i]; }
    int IndexOfCurveID(int id) const;
    XJPlotCurve* FindCurve(int id);
    int FindCurveByName(const XJString& name, int start) const;
    // Takes ownership either way; -1 (the curve deleted) when the list
    // cannot grow.
    int AddCurve(XJPlotCurve* curve);
    bool SetCurveAt(int index, XJPlotCurve* curve);
    void RemoveCurveAt(int index);
    bool RemoveCurveByID(int id);
    void RemoveCurvesFrom(int index);
    // Cutting the list from slot 0 empties it, so no second clearing routine has to be kept in
    // step with RemoveCurvesFrom.
    void RemoveAllCurves() { RemoveCurvesFrom(0); }

    // -- axes ------------------------------------------------------------------
    XJPlotAxis& GetXAxis() { return m_xAxis; }
    // Changes made through this reference do not raise the plot's own layout flag. Follow them
    // with SetNeedsLayout when they alter what has to fit.
    XJPlotAxis& GetYAxis() { return m_yAxis; }
    const XJPlotAxis& GetXAxis() const { return m_xAxis; }
    const XJPlotAxis& GetYAxis() const { return m_yAxis; }
    // The range of the data is stored apart from the range of the axis, since an axis may have
    // fixed ends or be wider than its data.
    const XJFloatRange& GetXDataRange() const { return m_xDataRange; }
    const XJFloatRange& GetYDataRange() const { return m_yDataRange; }
    void UpdateAxes();

    // -- placement -------------------------------------------------------------
    void SetViewport(int x, int y, int width, int height);
    void SetPixelViewport(const XJPlotPixelRect& rect);
    void SetRelativeViewport(const XJRectF& rect);
    const XJPlotPixelRect& GetPixelViewport() const { return m_pixelRect; }
    const XJRectF& GetRelativeViewport() const { return m_relativeRect; }
    bool IsRelativePlacement() const { return m_bRelative; }
    // Only switches between the two placements. The pixel and the relative rectangle are both kept
    // and neither is converted here, so switching back finds the earlier one as it was.
    void SetRelativePlacement(bool on) { m_bRelative = on; }
    // Points at the plot's own four numbers: it is valid as long as the plot lives and shows later
    // changes.
    const int* GetViewRect() const { return m_aiViewRect; }

    // -- layout ----------------------------------------------------------------
    // Measures with the context's fonts and lays out when needed.
    void Layout(XJDrawContext* context);
    // The layout from given sizes, needed or not.
    void LayoutWithSizes(const XJPlotTextSizes& sizes);
    // Measuring needs fonts and thus a draw context, while LayoutWithSizes needs neither. The
    // split lets the layout be run from known numbers alone.
    XJPlotTextSizes MeasureTexts(XJDrawContext* context);
    void MeasureTickLabels(XJDrawContext* context, XJPlotTextSizes& sizes);
    void MeasureLegend(XJDrawContext* context, int* width, int* height);
    bool NeedsLayout() const { return m_bNeedsLayout; }
    // Raising the flag repeatedly does no harm, and no public method exists just to lower it.
    void SetNeedsLayout() { m_bNeedsLayout = true; }
    // The three mappings and the room flags are layout results. They describe the last layout run
    // and not settings changed since, so look at NeedsLayout before relying on them.
    const XJWindowMapping& GetPlotRectMapping() const { return m_plotRect; }
    const XJWindowMapping& GetDataAreaMapping() const { return m_dataArea; }
    const XJWindowMapping& GetDataPixelsMapping() const { return m_dataPixels; }
    bool HasRoomForPlot() const { return m_bRoomPlot; }
    bool HasRoomForTickLabels() const { return m_bRoomTickLabels; }
    bool HasRoomForAxisTitles() const { return m_bRoomAxisTitles; }
    bool HasRoomForTitle() const { return m_bRoomTitle; }
    bool HasRoomForLegend() const { return m_bRoomLegend; }
    // x, y, width, height in plot-rectangle pixels.
    void GetLegendBox(int box[4]) const;

    // -- colours ---------------------------------------------------------------
    // The colour itself, or its inverse when each component lies within 5
    // of the background's.
    static XJColor ContrastColor(const XJColor& color, const XJColor& background);
    // Contrast-corrected colours are stored beside the chosen ones, so the caller's choice is
    // never overwritten. The colour setters write only the chosen colour, so this has to run again
    // after them. With the limit of 5, a text colour that differs from the background by 3 in each
    // component is inverted, while a difference of 6 in a single component is enough to keep it.
    void UpdateEffectiveColors();
    const XJColor& GetEffectiveTextColor() const { return m_effectiveText; }
    const XJColor& GetEffectiveAxesColor() const { return m_effectiveAxes; }
    const XJColor& GetEffectiveAxesTextColor() const { return m_effectiveAxesText; }
    const XJColor& GetEffectiveLegendTextColor() const { return m_effectiveLegendText; }

    // -- markers ---------------------------------------------------------------
    // The point indices that carry marker symbols on a curve of n points.
    static void GetMarkerIndices(int numPoints, int markerCount, XJIntArray& out);

    // -- drawing pieces ----------------------------------------------------------
    void DrawGrid(XJDrawContext* context);
    // The drawing pieces receive nothing but the context, so mappings, room flags and effective
    // colours must be up to date in the plot before any of them is called.
    void DrawAxes(XJDrawContext* context);
    void DrawCurves(XJDrawContext* context);
    void DrawTickLabels(XJDrawContext* context);
    void DrawAxisTitles(XJDrawContext* context);
    void DrawTitleText(XJDrawContext* context);
    void DrawLegend(XJDrawContext* context);
    void DrawMarkers(XJDrawContext* context);
    void DrawMarkerLines(XJDrawContext* context);
    bool DrawText(XJDrawContext* context, int font, const XJString& text, int hAlign, int vAlign,
                  float x, float y, int maxWidth);
    // The plot keeps userData as an untyped pointer and cannot delete what it points to. The
    // caller keeps it alive for as long as the callback is set.
    void SetDrawCallback(XJPlotDrawCallback callback, int argument, void* userData);
    // The view is passed in because the plot stores no pointer to one.
    void RunDrawCallback(XJDrawContext* context, XJView* view);
    // The axis title as drawn, with the data range when asked for.
    XJString GetAxisTitleText(bool xAxis) const;

    // -- plain members -----------------------------------------------------------
    bool GetShowTitle() const { return m_bShowTitle; }
    // Stores the switch and nothing else. As the title takes up room, call SetNeedsLayout after
    // changing it.
    void SetShowTitle(bool on) { m_bShowTitle = on; }
    const XJColor& GetBackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const XJColor& c) { m_backgroundColor = c; }
    int GetBackgroundAlpha() const { return m_iBackgroundAlpha; }
    void SetBackgroundAlpha(int alpha);
    const XJColor& GetTextColor() const { return m_textColor; }
    void SetTextColor(const XJColor& c) { m_textColor = c; }
    float GetMarkerX() const { return m_fMarkerX; }
    void SetMarkerX(float x) { m_fMarkerX = x; }
    float GetMarkerY() const { return m_fMarkerY; }
    void SetMarkerY(float y) { m_fMarkerY = y; }
    const XJColor& GetMarkerLineColor() const { return m_markerLineColor; }
    void SetMarkerLineColor(const XJColor& c) { m_markerLineColor = c; }
    bool GetShowVerticalMarkerLine() const { return m_bShowVerticalMarkerLine; }
    void SetShowVerticalMarkerLine(bool on) { m_bShowVerticalMarkerLine = on; }
    bool GetShowHorizontalMarkerLine() const { return m_bShowHorizontalMarkerLine; }
    void SetShowHorizontalMarkerLine(bool on) { m_bShowHorizontalMarkerLine = on; }
    bool GetShowMarkerLines() const { return m_bShowMarkerLines; }
    // Leaves the vertical and horizontal switches as they are, so their settings survive turning
    // this one off and on again.
    void SetShowMarkerLines(bool on) { m_bShowMarkerLines = on; }
    int GetMarkerCount() const { return m_iMarkerCount; }
    // Independent of the switch that shows markers, so the count is kept while they are hidden.
    void SetMarkerCount(int count) { m_iMarkerCount = count; }
    bool GetShowMarkers() const { return m_bShowMarkers; }
    void SetShowMarkers(bool on) { m_bShowMarkers = on; }
    bool GetStippleLegendLines() const { return m_bStippleLegendLines; }
    void SetStippleLegendLines(bool on) { m_bStippleLegendLines = on; }
    const XJString& GetLegendTitle() const { return m_legendTitle; }
    void SetLegendTitle(const XJString& t);
    bool GetLegendUsesLegendNames() const { return m_bLegendUsesLegendNames; }
    void SetLegendUsesLegendNames(bool on);
    const XJColor& GetLegendBackgroundColor() const { return m_legendBackgroundColor; }
    void SetLegendBackgroundColor(const XJColor& c) { m_legendBackgroundColor = c; }
    const XJColor& GetLegendTextColor() const { return m_legendTextColor; }
    void SetLegendTextColor(const XJColor& c) { m_legendTextColor = c; }
    bool GetShowLegend() const { return m_bShowLegend; }
    void SetShowLegend(bool on);
    bool GetShowLegendBackground() const { return m_bShowLegendBackground; }
    void SetShowLegendBackground(bool on) { m_bShowLegendBackground = on; }
    bool GetSmoothLines() const { return m_bSmoothLines; }
    void SetSmoothLines(bool on) { m_bSmoothLines = on; }
    int GetTickSize() const { return m_iTickSize; }
    void SetTickSize(int size) { m_iTickSize = size; }
    int GetAxisLineWidth() const { return m_iAxisLineWidth; }
    void SetAxisLineWidth(int width) { m_iAxisLineWidth = width; }
    const XJColor& GetAxesColor() const { return m_axesColor; }
    void SetAxesColor(const XJColor& c) { m_axesColor = c; }
    const XJColor& GetAxesTextColor() const { return m_axesTextColor; }
    void SetAxesTextColor(const XJColor& c) { m_axesTextColor = c; }
    int GetGridStipple() const { return m_iGridStipple; }
    void SetGridStipple(int stipple) { m_iGridStipple = stipple; }
    int GetGridLineWidth() const { return m_iGridLineWidth; }
    void SetGridLineWidth(int width) { m_iGridLineWidth = width; }
    const XJColor& GetGridColor() const { return m_gridColor; }
    // Text, axes, axis text and legend text have a contrast-corrected twin; the grid colour and
    // the marker line colour have none.
    void SetGridColor(const XJColor& c) { m_gridColor = c; }
    bool GetShowDataRangeInAxisTitles() const { return m_bShowDataRange; }
    void SetShowDataRangeInAxisTitles(bool on);
    int GetTickFont() const { return m_iTickFont; }
    int GetXTitleFont() const { return m_iXTitleFont; }
    int GetYTitleFont() const { return m_iYTitleFont; }
    int GetTitleFont() const { return m_iTitleFont; }
    int GetLegendFont() const { return m_iLegendFont; }
    // The one setter for all five fonts. To change a single font, pass the present values of the
    // other four from their getters, in this order.
    void SetFonts(int tick, int xTitle, int yTitle, int title, int legend);

  private:
    void UpdatePlotRect();
    // The crossing point of the two axis lines in data units.
    void GetCrossing(float* x, float* y) const;
    void MapToPlot(float x, float y, float* px, float* py) const;
    // Takes a reference, so null slots have to be skipped before the call.
    XJString LegendText(const XJPlotCurve& curve) const;

    int m_iID;
    bool m_bVisible;
    int m_aiViewRect[4];
    XJPlotPixelRect m_pixelRect;
    XJRectF m_relativeRect;
    bool m_bRelative;
    // Raw pointers owned by the plot. Loops must allow for null slots, and code that drops a slot
    // must also see to the curve in it.
    XJPlotCurveArray m_curves;
    XJString m_title;
    bool m_bShowTitle;
    XJFloatRange m_xDataRange;
    XJFloatRange m_yDataRange;
    // Held by value, so references from GetXAxis and GetYAxis end with the plot.
    XJPlotAxis m_xAxis;
    XJPlotAxis m_yAxis;
    int m_iTickFont, m_iXTitleFont, m_iYTitleFont, m_iTitleFont, m_iLegendFont;
    XJColor m_backgroundColor;
    int m_iBackgroundAlpha;
    XJColor m_textColor;
    float m_fMarkerX, m_fMarkerY;
    XJColor m_markerLineColor;
    bool m_bShowVerticalMarkerLine;
    bool m_bShowHorizontalMarkerLine;
    bool m_bShowMarkerLines;
    int m_iMarkerCount;
    bool m_bShowMarkers;
    bool m_bStippleLegendLines;
    XJString m_legendTitle;
    bool m_bLegendUsesLegendNames;
    // Position and size, unlike the edges in XJPlotPixelRect: {12, 8, 90, 40} reaches to 102
    // across and 48 up.
    int m_aiLegendBox[4];
    float m_fLegendScale;
    XJColor m_legendBackgroundColor;
    XJColor m_legendTextColor;
    bool m_bShowLegend;
    bool m_bShowLegendBackground;
    bool m_bSmoothLines;
    int m_iTickSize;
    int m_iAxisLineWidth;
    XJColor m_axesColor;
    XJColor m_axesTextColor;
    int m_iGridStipple;
    int m_iGridLineWidth;
    XJColor m_gridColor;
    bool m_bShowDataRange;
    XJPlotDrawCallback m_pfCallback;
    int m_iCallbackArgument;
    void* m_pCallbackUserData;
    XJWindowMapping m_plotRect;
    XJWindowMapping m_dataArea;
    XJWindowMapping m_dataPixels;
    bool m_bRoomPlot, m_bRoomTickLabels, m_bRoomAxisTitles, m_bRoomTitle, m_bRoomLegend;
    // Derived values with getters but no setters. A new colour that needs correcting against its
    // background gets its twin here and its update in UpdateEffectiveColors.
    XJColor m_effectiveText, m_effectiveAxes, m_effectiveAxesText, m_effectiveLegendText;
    bool m_bNeedsLayout;
};

// The second parameter is XJARC here and XJANRC for curves. It goes with the base classes: XJPlot
// derives from XJRefCountClass, XJPlotCurve from XJObject. Keep that pairing in mind before
// changing either base.
typedef XJAEX<XJPlot*, XJARC<XJPlot*>, XJADP, XJANP<XJPlot*, XJADP>> XJPlotArray;

// Lists plots and finds them by index, id or title. An index is only a place in the list and can
// change when plots are removed, while the id is stored in the plot and goes with it, so keep the
// id to refer to a plot over time.
class XJPlotManager : public XJObject
{
  public:
    XJPlotManager();
    ~XJPlotManager() override;

    int GetNumPlots() const { return m_plots.GetNumItems(); }
    // The index is passed on to the array as it is and must be below GetNumPlots(). Being const
    // protects the list only: the plot handed out can be changed.
    XJPlot* GetPlot(int i) const { return m_plots[i]; }
    XJPlot* Find(int id) const;
    int IndexOfID(int id) const;
    // Gives the plot and its place in one call, for callers that would otherwise need both Find
    // and IndexOfID.
    XJPlot* FindWithIndex(int id, int* index) const;
    // A const method that reserves nothing. Give the id to a plot and add that plot before asking
    // again, or the next call works from the same list and has no reason to answer differently.
    int GetFreeID() const;
    // The new index, -1 when the list cannot grow.
    int AddPlot(XJPlot* plot);
    void SetPlotAt(int index, XJPlot* plot);
    void RemoveAt(int index);
    bool Remove(const XJPlot* plot);
    bool RemoveByID(int id);
    void RemoveFrom(int index);
    void RemoveAll() { RemoveFrom(0); }
    int FindByTitle(const XJString& title, int start) const;
    // Only builds a title; the list does not change. The title counts as taken once a plot in the
    // list carries it.
    XJString MakeUniqueTitle(const XJString& base, bool numbered, bool parenthesised) const;

  private:
    XJPlotArray m_plots;
};

#endif
