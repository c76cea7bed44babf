/*
 * Keeps four things in step: the properties of a 2D plot, its curves, its Qwt window, and an
 * optional copy of the plot in a 3D view. The properties object, the window and the engine plot
 * carry the same id and are looked up by it when needed, so a missing window has to be expected
 * everywhere. Applying a value pushes it into the window, redraws and refreshes the 3D copy;
 * reading goes the other way, since the window holds most of the settings. Curves belong to a
 * child object class and are also entered in the window, after which axis titles are combined
 * anew. Data export goes through a temporary file that is committed only when complete.
 */
#include "NGPOPlot.h"

#include "NGGlobals.h"
#include "NGImageExporter.h"
#include "NGOCCurve.h"
#include "NGOutputFiles.h"
#include "NGPOCurve.h"
#include "NGPlot.h"
#include "NGPlotManager.h"
#include "NGPropInfo.h"
#include "NGUILink.h"

#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOFile.h"
#include "XJOOutputFile.h"
#include "XJOGlobals.h"
#include "XJONumericArrays.h"
#include "XJOPlot.h"
#include "XJORef.h"
#include "XJOValueTypes.h"
#include "XJOVectorArrays.h"
#include "XJOView.h"
#include "XJOViewManager.h"
#include "XJQImageSave.h"
#include "XJQRGBImage.h"
#include "XJReporterTables.h"

#include <QImage>
#include <QImageWriter>

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_scale_engine.h>
#include <qwt_symbol.h>
#include <qwt_transform.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace ng_po_plot
{
// ExportData leaves a table field blank for a value above this limit. The filler it uses for a
// missing y, 3.4028235e38, lies above it.
constexpr float kUndefinedAbove = 2.99e38f;

// The grid item of the window; with make, one is attached when none is.
QwtPlotGrid* Grid(NGPlot* window, bool make)
{
    // Returns on the first pass, so a window with several grids would only have its first one
    // used.
    for (QwtPlotItem* item : window->itemList(QwtPlotItem::Rtti_PlotGrid))
        return static_cast<QwtPlotGrid*>(item);
    if (!make)
        return nullptr;
    // A new Qwt grid draws major lines by default. All four sets are switched off here so that
    // asking for the minor lines alone does not bring the major ones with them.
    auto* grid = new QwtPlotGrid;
    grid->enableX(false);
    grid->enableY(false);
    grid->enableXMin(false);
    grid->enableYMin(false);
    grid->setMajorPen(QPen(QColor(160, 160, 160), 0, Qt::DotLine));
    grid->setMinorPen(QPen(QColor(210, 210, 210), 0, Qt::DotLine));
    // Once attached, the grid belongs to the window, which deletes its items with itself under
    // Qwt's default setting.
    grid->attach(window);
    return grid;
}

// The type of the left axis's scale engine is the only record of the logarithmic setting; no flag
// is kept beside it that could disagree.
bool IsLogarithmic(const NGPlot* window)
{
    return dynamic_cast<const QwtLogScaleEngine*>(window->axisScaleEngine(QwtPlot::yLeft)) !=
           nullptr;
}

// A logarithmic axis has no place for zero or below: its lower bound is
// then the smallest positive value of the curves, as an automatic bound
// is taken from all their values (a flat range gets a decade above it).
// Without a positive value the bounds stay as they are.
void KeepLogarithmicBoundsPositive(const NGPlot* window, double* lower, double* upper)
{
    // A lower bound already above Qwt's smallest logarithmic value is left alone, even when some
    // curve has smaller positive values.
    if (!IsLogarithmic(window) || *lower > QwtLogTransform::LogMin)
        return;
    // Zero stands for "none found yet", which cannot clash with a real value because only values
    // above LogMin are taken.
    double smallest = 0.0;
    for (const QwtPlotItem* item : window->itemList(QwtPlotItem::Rtti_PlotCurve))
    {
        const auto* curve = static_cast<const QwtPlotCurve*>(item);
        for (size_t i = 0; i < curve->dataSize(); ++i)
        {
            const double y = curve->sample(i).y();
            if (y > QwtLogTransform::LogMin && (smallest == 0.0 || y < smallest))
                smallest = y;
        }
    }
    if (smallest == 0.0)
        return;
    *lower = smallest;
    // Curve values 0 and 5 with bounds 0 to 5 give a lower bound of 5, which the upper one no
    // longer exceeds, so it becomes 50. With values 0, 0.2 and 50 the bounds become 0.2 to 50. The
    // negated test also catches an upper bound that is not a number.
    if (!(*upper > smallest))
        *upper = smallest * 10.0;
}

// A missing value, or one that is not a float, counts as automatic, so callers can pass the result
// of FindValue without testing it.
bool IsAuto(const NGPropVal* value)
{
    auto* f = dynamic_cast<const NGPropValFloat*>(value);
    return !f || f->IsAuto();
}

// Picks black or white for text on the given colour. The weights add up to 1, so the luminance
// runs from 0 to 1: grey 128 gives about 0.502 and black text, grey 127 about 0.498 and white.
XJColor Contrast(unsigned char r, unsigned char g, unsigned char b)
{
    const double luminance = 0.2125 * r / 255.0 + 0.7154 * g / 255.0 + 0.0721 * b / 255.0;
    return luminance > 0.5 ? XJColor(0, 0, 0) : XJColor(255, 255, 255);
}

// Text is gathered in a buffer and written in large pieces; a piece that
// does not reach the file fails the export.
class ExportWriter
{
  public:
    // The reserved size equals the limit at which Append flushes, so the buffer seldom has to
    // grow. There is no flush on destruction: text still gathered is lost unless Finish is called.
    explicit ExportWriter(XJASCIIFile& file) : m_file(file), m_ok(true) { m_text.reserve(1 << 16); }
    void Append(const char* text, size_t n)
    {
        m_text.append(text, n);
        if (m_text.size() >= (1 << 16))
            Flush();
    }
    void Append(const char* text) { Append(text, std::char_traits<char>::length(text)); }
    void Number(const char* format, double v)
    {
        char buffer[64];
        const int n = std::snprintf(buffer, sizeof buffer, format, v);
        if (n > 0)
            Append(buffer, size_t(n) < sizeof buffer ? size_t(n) : sizeof buffer - 1);
    }
    // "%12.05g" of a point value, without the cost of printf's parsing.
    void Value(double v)
    {
        char buffer[64];
        // The buffer is large enough for every result: the padded width is 12, and the longest
        // five-digit form, such as -1.2346e+308, has 12 characters too.
        const int n = NGPOPlot::FormatValue(v, buffer, sizeof buffer);
        Append(buffer, size_t(n));
    }
    void Line(const XJString& text)
    {
        Append(~text, size_t(text.GetLength()));
        Append("\n", 1);
    }
    void Flush()
    {
        // m_ok is only ever cleared, so one short write fails the whole export even if later
        // pieces get through. The buffer is emptied in either case and cannot pile up after a
        // failure.
        if (!m_text.empty() && m_file.Write(m_text.data(), 1, m_text.size()) != m_text.size())
            m_ok = false;
        m_text.clear();
    }
    // Everything written and the file closed cleanly.
    bool Finish()
    {
        // The three steps run regardless of each other's outcome and are combined only at the end;
        // joining the calls with && would leave the file open after a failed flush.
        Flush();
        const bool flushed = m_file.Flush();
        const bool closed = m_file.Close();
        return m_ok && flushed && closed;
    }

  private:
    // Not owned: the file has to outlive the writer.
    XJASCIIFile& m_file;
    std::string m_text;
    bool m_ok;
};
} // namespace ng_po_plot

// The curves' object class comes from the general factory and is kept only if it is an NGOCCurve.
// Otherwise m_pCurves stays null, which is why the curve methods test it.
NGPOPlot::NGPOPlot() : NGPropertiesObject(1024)
{
    SetClassName("NGPOPlot");
    m_pCurves.reset(dynamic_cast<NGOCCurve*>(NGCreateObjectClass(2048, nullptr, this)));
}

NGPOPlot::~NGPOPlot()
{
    // The engine plot of a 3D view goes with the plot.
    if (XJViewManager* views = NGGetViewManager())
        for (int i = 0; i < views->GetNumViews(); ++i)
            if (XJView* view = views->GetView(i))
                if (view->RemovePlot(GetID()))
                    view->RequestRedraw(false);
    // The engine's manager drops the plot only after the views have let go of it.
    if (XJPlotManager* engine = XJAPIGetPlotManager())
        engine->RemoveByID(GetID());
    NGPlotManager* plots = NGGetPlotManager();
    // When a window was really removed, the last remaining one becomes active, or id -1 when the
    // manager gives none.
    if (plots && plots->RemovePlot(GetID()))
    {
        NGPlot* last = plots->GetPlot(plots->GetNumPlots() - 1);
        plots->SetActivePlotID(last ? last->GetID() : -1);
    }
}

NGObjectClass* NGPOPlot::GetChildObjectClass()
{
    return m_pCurves.get();
}

int NGPOPlot::GetNumCurves() const
{
    return m_pCurves ? m_pCurves->GetNumCurves() : 0;
}

NGPOCurve* NGPOPlot::GetCurve(int index) const
{
    return m_pCurves ? dynamic_cast<NGPOCurve*>(m_pCurves->GetCurve(index)) : nullptr;
}

// Looks the window up by this object's own id on each call instead of keeping a pointer, so a
// window that is gone shows up as null rather than as a dangling pointer.
NGPlot* NGPOPlot::GetPlotWindow() const
{
    NGPlotManager* plots = NGGetPlotManager();
    return plots ? plots->GetPlotByID(GetID()) : nullptr;
}

int NGPOPlot::CreatePlotWindow()
{
    NGPlotManager* plots = NGGetPlotManager();
    return plots ? plots->CreatePlot(this) : 0;
}

bool NGPOPlot::SaveImage(const XJString& fileName, const XJString& format, XJString* error)
{
    NGPlot* window = GetPlotWindow();
    if (!window)
        return false;
    // The format name is lowered because Qt lists its formats in lower case. Formats found there
    // are encoded in memory first and then written as one block.
    if (QImageWriter::supportedImageFormats().contains(QByteArray(~format).toLower()))
    {
        XJOutputFile out(fileName);
        if (!out.Begin())
        {
            if (error)
                *error = NGOutputNotBegunText(out, XJString(""));
            return false;
        }
        QByteArray bytes;
        // A failed encoding leaves the stream null, which makes written false. Commit is still
        // called and is told of the failure, so an incomplete picture is not reported as saved.
        FILE* stream = window->EncodeImage(format, bytes) ? out.GetStream() : nullptr;
        const bool written = stream && std::fwrite(bytes.constData(), 1, size_t(bytes.size()),
                                                   stream) == size_t(bytes.size());
        return out.Commit(written);
    }
    // The formats Qt cannot write (EPS, SGI RGB, GIF, ...) go through the
    // program's own image writers, as the view images do. Those take the
    // picture top row first.
    const QImage picture =
        XJQwtPlot::GrabPlotImage(window).toImage().convertToFormat(QImage::Format_RGB32);
    XJQRGBImage image;
    if (!image.SetFromQImage(picture.mirrored()))
        return false;
    // Only a refusal is the user's to read; a write that failed has the
    // command's own message.
    XJString failed;
    const bool saved = NGImageExporter::SaveImage(&image, fileName, format, &failed, error);
    // Puts both axes back to the steps the window remembers and redraws, whether or not the image
    // writer succeeded.
    window->SetXStep(window->GetRememberedXStep());
    window->SetYStep(window->GetRememberedYStep());
    window->Replot();
    return saved;
}

bool NGPOPlot::SetWindowSize(int width, int height)
{
    NGPlot* window = GetPlotWindow();
    if (!window)
        return false;
    window->SetWindowSize(width, height);
    return true;
}

// -- Values ---------------------------------------------------------------------

bool NGPOPlot::ApplyValue(int index, int* status, int* updateFlags)
{
    // The status is preset to 0 and the update flags to none. An index without a value counts as
    // success; a missing window is refused, because there is nothing to push the value into.
    SetStatusWord(status, 0);
    if (updateFlags)
        *updateFlags = 0;
    NGPropVal* value = GetValue(index);
    if (!value)
        return true;
    NGPlot* window = GetPlotWindow();
    if (!window)
        return Refuse("The plot window was not found");
    const int id = value->GetPropertyID();
    switch (id)
    {
    case kPlotTitle:
        window->SetName(value->GetString());
        UpdateTitles();
        // The plot's name also appears outside the window, so the user interface is told; 1024 is
        // the class number this object was constructed with.
        if (NGUILink* link = NGGetUILink())
            link->ObjectAddedDeleted(1024);
        break;
    case kXTitle:
        window->SetXAxisTitle(value->GetString());
        UpdateTitles();
        break;
    case kYTitle:
        window->SetYAxisTitle(value->GetString());
        UpdateTitles();
        break;
    case kXMin:
    case kXMax:
    case kYMin:
    case kYMax:
    {
        // Two flags replace four nearly equal cases: which axis, and which end of it.
        const bool x = id == kXMin || id == kXMax;
        const bool low = id == kXMin || id == kYMin;
        double bound = value->GetFloat();
        if (ng_po_plot::IsAuto(value))
        {
            // Without values on the axis the bound stays where the axis
            // shows it: zero would fold an empty plot's scale to nothing.
            const XJFloatRange range = x ? window->GetCurvesXRange() : window->GetCurvesYRange();
            const double shown = x ? (low ? window->GetXMin() : window->GetXMax())
                                   : (low ? window->GetYMin() : window->GetYMax());
            // A range with its minimum above its maximum means that no curve has values on the
            // axis. For curves spanning 2 to 9 an automatic lower bound becomes 2 and an automatic
            // upper bound 9.
            bound = range.min > range.max ? shown : (low ? range.min : range.max);
        }
        if (x)
            low ? window->SetXMin(bound) : window->SetXMax(bound);
        else
        {
            // Both y bounds are gathered, one new and one from the window, because the logarithmic
            // correction may have to move the pair. The x axis is never made logarithmic here and
            // is set one end at a time.
            double lower = low ? bound : window->GetYMin();
            double upper = low ? window->GetYMax() : bound;
            ng_po_plot::KeepLogarithmicBoundsPositive(window, &lower, &upper);
            window->SetYScale(lower, upper, 0.0);
        }
        // Both ends are read back, not just the one applied: the correction for a logarithmic axis
        // can have changed the other one as well.
        RefreshValue(x ? kXMin : kYMin);
        RefreshValue(x ? kXMax : kYMax);
        break;
    }
    case kLog:
        // The window takes ownership of the engine and deletes the one before, so each switch
        // needs a new object.
        if (value->GetBool())
            window->setAxisScaleEngine(QwtPlot::yLeft, new QwtLogScaleEngine);
        else
            window->setAxisScaleEngine(QwtPlot::yLeft, new QwtLinearScaleEngine);
        // The bounds again for the new scale: a lower bound of zero has
        // no place on a logarithmic one, and off again it comes back.
        ApplyAxisRanges();
        break;
    case kLegend:
        window->EnableLegend(value->GetBool());
        // The window has the last word on the legend. If it did not take the setting, the property
        // is read back to show what really holds.
        if (window->IsLegendEnabled() != value->GetBool())
            RefreshValue(kLegend);
        break;
    case kGridMajor:
    {
        // One property drives the lines of both axes, and ReadValue reports them as on only when
        // both are.
        QwtPlotGrid* grid = ng_po_plot::Grid(window, true);
        grid->enableX(value->GetBool());
        grid->enableY(value->GetBool());
        break;
    }
    case kGridMinor:
    {
        QwtPlotGrid* grid = ng_po_plot::Grid(window, true);
        grid->enableXMin(value->GetBool());
        grid->enableYMin(value->GetBool());
        break;
    }
    case kColor:
    {
        const XJColor c = value->GetColor();
        window->setCanvasBackground(QColor(c.r, c.g, c.b));
        break;
    }
    case kXMarkerLine:
        window->ShowMarker(value->GetBool());
        break;
    case kShowInView:
        // Connecting only places the plot in the view. Its settings and curves are filled in by
        // Update3DViewPlot after the switch, which a refusal here skips.
        if (!CreateConnect3DViewPlot(value))
            return Refuse("The view to show the plot in was not found");
        break;
    // Nothing to do in the window: UpdateSettingsTo3DViewPlot reads this property itself when the
    // 3D copy is refreshed below.
    case k3DPlotSize:
        break;
    case k3DViewBackground:
    {
        const XJColor c = value->GetColor();
        window->Set3DViewBackgroundColor(c.r, c.g, c.b);
        break;
    }
    case k3DViewLegend:
    {
        const XJColor c = value->GetColor();
        window->Set3DViewLegendColor(c.r, c.g, c.b);
        break;
    }
    default:
        // An id without a case ends here, before any dependency, redraw or 3D update.
        ReportError("Internal error applying properties.");
        return false;
    }
    if (value->GetInfo() && value->GetInfo()->m_bDrives)
        ApplyDependencies(value);
    window->Replot();
    // Done for every applied value, since most settings show in the copy too. It returns at once
    // when the plot is shown in no view.
    Update3DViewPlot();
    // The marker line concerns the 3D views in general, so all of them are redrawn, not just the
    // one that holds the plot.
    if (id == kXMarkerLine)
        if (XJViewManager* views = NGGetViewManager())
            views->RedrawAllViews(false);
    return true;
}

// Takes the value from the window and reports a change only if its saved text or its enabled state
// differs afterwards. Without a project or a window it returns false and leaves the value as it
// was.
bool NGPOPlot::ReadValue(int index, int* status)
{
    SetStatusWord(status, NGPropVal::kUnchanged);
    NGPropVal* value = GetValue(index);
    if (!value)
        return true;
    NGPlot* window = GetPlotWindow();
    if (!NGGetProject() || !window)
        return false;
    // Taken before the switch overwrites the value; the comparison at the end depends on it.
    const XJString before = value->GetSaveText();
    const bool wasEnabled = value->IsEnabled();
    const NGPropInfo* info = value->GetInfo();
    switch (value->GetPropertyID())
    {
    case kPlotTitle:
        value->SetString(window->GetName());
        break;
    case kXTitle:
        // The user's own title, not the one on display. UpdateTitles shows a title derived from
        // the curves, and reading that back would turn it into a user title at the next apply.
        value->SetString(window->GetUserXAxisTitle());
        break;
    case kYTitle:
        value->SetString(window->GetUserYAxisTitle());
        break;
    case kXMin:
    case kXMax:
    case kYMin:
    case kYMax:
    {
        // The auto mark is the user's; only the number follows the axis.
        // Qwt divides a scale only when it draws or is told to: a new
        // plot's axes would read 0 to 0, not the 0 to 1000 they show.
        window->updateAxes();
        auto* f = dynamic_cast<NGPropValFloat*>(value);
        const int id = value->GetPropertyID();
        const double bound = id == kXMin   ? window->GetXMin()
                             : id == kXMax ? window->GetXMax()
                             : id == kYMin ? window->GetYMin()
                                           : window->GetYMax();
        if (f)
            f->m_fValue = float(bound);
        break;
    }
    case kLog:
        value->SetBool(ng_po_plot::IsLogarithmic(window), nullptr);
        break;
    case kLegend:
        value->SetBool(window->IsLegendEnabled(), nullptr);
        break;
    case kGridMajor:
    case kGridMinor:
    {
        // Reading must not create a grid: a window without one simply reports the lines as off.
        const QwtPlotGrid* grid = ng_po_plot::Grid(window, false);
        const bool major = value->GetPropertyID() == kGridMajor;
        value->SetBool(grid && (major ? grid->xEnabled() && grid->yEnabled()
                                      : grid->xMinEnabled() && grid->yMinEnabled()),
                       nullptr);
        break;
    }
    case kColor:
    {
        const QColor c = window->canvasBackground().color();
        value->SetColor(uchar(c.red()), uchar(c.green()), uchar(c.blue()));
        break;
    }
    case kXMarkerLine:
        // The marker's existence is itself the setting.
        value->SetBool(window->GetMarker() != nullptr, nullptr);
        break;
    case kShowInView:
        FillViewList(dynamic_cast<NGPropValDynamicEnum*>(value));
        break;
    case k3DViewBackground:
    case k3DViewLegend:
    {
        unsigned char rgb[3];
        if (value->GetPropertyID() == k3DViewBackground)
            window->Get3DViewBackgroundColor(rgb);
        else
            window->Get3DViewLegendColor(rgb);
        value->SetColor(rgb[0], rgb[1], rgb[2]);
        break;
    }
    default:
        // The 3D plot size keeps what was last applied or loaded.
        if (info && info->m_bDrives)
            ApplyDependencies(value);
        // Leaves without the comparison below, so the status stays unchanged even though the
        // dependencies were run.
        return true;
    }
    if (before != value->GetSaveText() || wasEnabled != value->IsEnabled())
    {
        SetStatusWord(status, 0);
        // Dependent values are brought up to date only after a real change, so a read that finds
        // nothing new touches nothing else.
        if (info && info->m_bDrives)
            ApplyDependencies(value);
    }
    return true;
}

void NGPOPlot::ApplyDependencies(NGPropVal* value)
{
    // Minor grid lines can be chosen only while the major ones are on.
    if (value && value->GetPropertyID() == kGridMajor)
        SetValueEnabled(kGridMinor, value->GetBool(), false);
}

// -- Curves ---------------------------------------------------------------------

void NGPOPlot::AddCurveToWindow(NGPOCurve* curve)
{
    if (NGPlot* window = GetPlotWindow())
        window->AddCurve(curve);
}

// Builds a curve in a fixed order: id, name, owner links and sources first, then the entries in
// the class and the window, then its values, and the computation last. Null means there is no
// curve class or no memory; a curve that could compute nothing is still returned, as the result of
// UpdateCurveData is not looked at.
NGPOCurve* NGPOPlot::AddCurve(int kind, const XJString& name)
{
    if (!m_pCurves)
        return nullptr;
    auto* curve = new (std::nothrow) NGPOCurve(kind);
    if (!curve)
        return nullptr;
    // The id has to be known before the name, because a default name is built from it: id 4 gives
    // the kind's stem followed by 5. A name of blanks only counts as none.
    const int id = m_pCurves->GetNextFreeObjectID();
    curve->SetID(id);
    XJString text = name;
    text.Trim();
    if (text.IsEmpty())
    {
        const XJString stem = NGPOCurve::DefaultNameStem(kind);
        text = stem + XJString::Format("%d", id + 1);
    }
    curve->SetCurveName(text);
    curve->SetPlot(this);
    curve->SetObjectClass(m_pCurves.get());
    curve->InitFromViewCase(NGGetActiveViewCase());
    m_pCurves->AddPropertiesObject(curve);
    // The curve has to be in the window before UpdateCurveData runs, which hands the computed
    // values to it.
    AddCurveToWindow(curve);
    curve->CreateValues();
    curve->ReadValues();
    // A cut-plane curve reads the plane in every frame of the case: bring
    // the frames' planes up to date first, as the curve's Update button does.
    const int update = curve->FindValueIndex(NGPOCurve::kCutplaneUpdate);
    // The index is negative for a curve without this property, which then goes straight to the
    // computation.
    if (update >= 0)
    {
        int status = 0;
        int flags = 0;
        curve->ApplyValue(update, &status, &flags);
    }
    curve->UpdateCurveData();
    UpdateTitles();
    return curve;
}

// Adds a curve whose values are given, not computed: no sources are taken from the active view,
// and the name is used as passed, without trimming or a default.
NGPOCurve* NGPOPlot::AddDerivedCurve(const XJString& name, const XJFloatArray& x,
                                     const XJFloatArray& y)
{
    if (!m_pCurves)
        return nullptr;
    auto* curve = new (std::nothrow) NGPOCurve(NGPOCurve::kDerived);
    if (!curve)
        return nullptr;
    curve->SetID(m_pCurves->GetNextFreeObjectID());
    curve->SetCurveName(name);
    curve->SetPlot(this);
    curve->SetObjectClass(m_pCurves.get());
    // The values go in before the curve joins the class and the window, so neither meets it empty.
    curve->SetValues(x, y);
    m_pCurves->AddPropertiesObject(curve);
    AddCurveToWindow(curve);
    curve->CreateValues();
    curve->ReadValues();
    curve->ApplyValues();
    curve->UpdateCurveData();
    UpdateTitles();
    return curve;
}

bool NGPOPlot::RemoveCurve(NGPOCurve* curve)
{
    // The curve is looked up by id and then compared by address, so a curve that merely has the
    // same id as one of this plot's is not removed in its place.
    const int index =
        m_pCurves && curve ? m_pCurves->FindPropertiesObjectIndex(curve->GetID()) : -1;
    if (index < 0 || m_pCurves->GetPropertiesObject(index) != curve)
        return false;
    if (NGPlot* window = GetPlotWindow())
    {
        // The window's entry goes first, while the curve's key can still be read; after the
        // removal from the class the pointer must not be used.
        window->RemoveCurve(curve->GetCurveKey());
        m_pCurves->RemovePropertiesObject(index);
        // Fits the axes to the remaining curves, and redraws the window and the 3D copy on the
        // way.
        ApplyAxisRanges();
        UpdateTitles();
        return true;
    }
    m_pCurves->RemovePropertiesObject(index);
    return true;
}

// Unlike RemoveCurve this needs a window and leaves the axis ranges as they are, so the redraw and
// the update of the 3D copy have to be asked for here. Returns 0 when the window or the curve is
// missing.
int NGPOPlot::DeleteCurve(int curveID)
{
    NGPlot* window = GetPlotWindow();
    const int index = m_pCurves ? m_pCurves->FindPropertiesObjectIndex(curveID) : -1;
    auto* curve = index >= 0 ? GetCurve(index) : nullptr;
    if (!window || !curve)
        return 0;
    window->RemoveCurve(curve->GetCurveKey());
    window->Replot();
    m_pCurves->RemovePropertiesObject(index);
    UpdateTitles();
    Update3DViewPlot();
    return 1;
}

// Puts the four stored numbers on the axes as they stand: automatic marks, flat ranges and a
// logarithmic scale are not considered as they are in ApplyAxisRanges. Nothing is set unless all
// four exist, and no redraw is made.
void NGPOPlot::ShowStoredAxisRanges()
{
    NGPlot* window = GetPlotWindow();
    const NGPropVal* bounds[4] = {FindValue(kXMin), FindValue(kXMax), FindValue(kYMin),
                                  FindValue(kYMax)};
    if (!window || !bounds[0] || !bounds[1] || !bounds[2] || !bounds[3])
        return;
    window->SetXScale(bounds[0]->GetFloat(), bounds[1]->GetFloat(), 0.0);
    window->SetYScale(bounds[2]->GetFloat(), bounds[3]->GetFloat(), 0.0);
}

// Works out the bounds in layers: the curves' data range first, then the user's fixed bounds over
// it, then what the axis shows now for automatic ends without data, and finally the room for a
// flat range and the logarithmic correction.
void NGPOPlot::ApplyAxisRanges()
{
    NGPlot* window = GetPlotWindow();
    if (!window)
        return;
    XJFloatRangeIds x, y;
    if (m_pCurves)
        m_pCurves->GetDataRange(&x, &y);
    double bounds[4] = {x.min, x.max, y.min, y.max};
    const int ids[4] = {kXMin, kXMax, kYMin, kYMax};
    bool fixed = false;
    for (int i = 0; i < 4; ++i)
    {
        NGPropVal* value = FindValue(ids[i]);
        if (value && !ng_po_plot::IsAuto(value))
        {
            bounds[i] = value->GetFloat();
            fixed = true;
        }
    }
    // The window scales itself only when no bound is fixed and at least one axis has no data. A
    // single fixed bound is enough to take the other path, or it would be lost.
    if (!fixed && (x.min > x.max || y.min > y.max))
        window->SetAutoScale();
    else
    {
        // No data on an axis keeps what it shows; a flat range still needs
        // room to draw.
        if (x.min > x.max && ng_po_plot::IsAuto(FindValue(kXMin)))
            bounds[0] = window->GetXMin();
        if (x.min > x.max && ng_po_plot::IsAuto(FindValue(kXMax)))
            bounds[1] = window->GetXMax();
        if (y.min > y.max && ng_po_plot::IsAuto(FindValue(kYMin)))
            bounds[2] = window->GetYMin();
        if (y.min > y.max && ng_po_plot::IsAuto(FindValue(kYMax)))
            bounds[3] = window->GetYMax();
        // If all y are 3 the axis runs from 2.5 to 3.5. The padding comes before the logarithmic
        // correction, which needs to see a bound it pushed below zero: a flat 0.2 gives -0.3 to
        // 0.7, and on a logarithmic axis 0.2 to 0.7.
        const double xPad = bounds[1] > bounds[0] ? 0.0 : 0.5;
        const double yPad = bounds[3] > bounds[2] ? 0.0 : 0.5;
        double lower = bounds[2] - yPad;
        double upper = bounds[3] + yPad;
        ng_po_plot::KeepLogarithmicBoundsPositive(window, &lower, &upper);
        window->SetXScale(bounds[0] - xPad, bounds[1] + xPad, 0.0);
        window->SetYScale(lower, upper, 0.0);
    }
    // Reads the bounds back so that the properties show the numbers now in force, the automatic
    // ones included.
    for (int id : ids)
        RefreshValue(id);
    window->Replot();
    Update3DViewPlot();
}

void NGPOPlot::CombineAxisTitles(const XJStringArray& xTitles, const XJStringArray& yTitles,
                                 XJString& xTitle, XJString& yTitle)
{
    xTitle = "";
    yTitle = "";
    for (int i = 0; i < yTitles.GetNumItems(); ++i)
    {
        const XJString& y = yTitles[i];
        // A title already contained in the text is left out, so the order matters: "Stress" then
        // "Stress X" gives "Stress / Stress X", while the reverse order gives "Stress X" alone.
        if (!y.IsEmpty() && yTitle.Contains(y))
            continue;
        if (!yTitle.IsBlank())
            yTitle += " / ";
        yTitle += y;
    }
    for (int i = 0; i < xTitles.GetNumItems(); ++i)
    {
        const XJString& x = xTitles[i];
        // The curves share one x axis, so differing titles cannot be joined: "Time" twice stays
        // "Time", while "Time" and "Frequency" give "N/A". Blank titles at the start are replaced
        // by the first real one, but a blank one after it counts as different.
        if (i == 0 || xTitle.IsBlank())
            xTitle = x;
        else if (xTitle != x)
        {
            xTitle = "N/A";
            break;
        }
    }
}

// Gathers the titles of all curves, then sets the caption and the derived axis titles. It has to
// run again whenever curves are added or removed, or a title changes.
void NGPOPlot::UpdateTitles()
{
    NGPlot* window = GetPlotWindow();
    if (!window)
        return;
    XJStringArray xs, ys;
    bool multiple = false;
    int lastDatabase = -1;
    for (int i = 0; i < GetNumCurves(); ++i)
    {
        NGPOCurve* curve = GetCurve(i);
        if (!curve)
            continue;
        XJString x, y;
        curve->GetAxisTitles(x, y);
        xs.Add(x);
        ys.Add(y);
        // Comparing neighbours is enough to find a second source. A curve with id -1 ahead of the
        // others does not count as one: ids -1, 3 are a single source, ids 3, 5 are several.
        if (i > 0 && curve->GetDatabaseID() != lastDatabase && lastDatabase != -1)
            multiple = true;
        lastDatabase = curve->GetDatabaseID();
    }
    XJString caption = window->GetName();
    if (multiple)
        caption += " - Multiple sources";
    else if (XJDataManager* data = NGGetDataManager())
    {
        const XJDatabaseINPArray& databases = data->GetDatabases();
        // With a single source the caption names its database. When there is no curve the id is
        // still -1 and the loop does not run.
        for (int i = 0; lastDatabase >= 0 && i < databases.GetNumItems(); ++i)
            if (databases[i] && databases[i]->GetID() == lastDatabase)
            {
                caption += XJString::Format(" - %s", ~databases[i]->GetName());
                break;
            }
    }
    // Only the displayed title gets the addition. The window's name stays bare, so repeated calls
    // do not pile up suffixes.
    window->SetDisplayTitle(QString::fromLocal8Bit(~caption));
    // With no curve left the combined texts are empty, which clears the
    // automatic titles of the curves just deleted.
    XJString xTitle, yTitle;
    CombineAxisTitles(xs, ys, xTitle, yTitle);
    window->ShowDerivedAxisTitles(xTitle, yTitle);
}

// -- Export ---------------------------------------------------------------------

int NGPOPlot::FormatValue(double value, char* out, int size)
{
    // to_chars with a precision writes what printf's %.5g writes; only the
    // padding to 12 is added.
    char digits[48];
    // to_chars writes no terminating zero, so the length comes from the returned pointer. It
    // ignores the C locale, which keeps the decimal mark a point.
    const std::to_chars_result r =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 5);
    if (r.ec != std::errc())
        return std::snprintf(out, size_t(size), "%12.05g", value);
    const int n = int(r.ptr - digits);
    // 3.14159 becomes "3.1416", six characters, and gets six blanks in front. Longer text is never
    // cut.
    const int pad = n < 12 ? 12 - n : 0;
    // One place is needed for the terminating zero. If the result does not fit, 0 is returned and
    // the output is left untouched.
    if (pad + n >= size)
        return 0;
    std::memset(out, ' ', size_t(pad));
    std::memcpy(out + pad, digits, size_t(n));
    out[pad + n] = '\0';
    return pad + n;
}

int NGPOPlot::ExportData(const XJString& fileName, const XJString& curveNames,
                         const XJString& formatText, const XJString& separatorText,
                         const XJString& header, XJString* error)
{
    if (!m_pCurves)
        return 0;
    // Only "xjf", in any case, selects the series format; any other word gives the table. The
    // words "tab" and "space" are recognised anywhere in the separator text, and other text is
    // used literally.
    const XJString format = formatText.ToLower();
    XJString separator = separatorText;
    if (separatorText.ContainsNoCase("tab"))
        separator = "\t";
    else if (separatorText.ContainsNoCase("space"))
        separator = " ";
    XJString names = curveNames;
    names.Trim();

    std::vector<NGPOCurve*> curves;
    // No names means all curves, in the plot's order. Otherwise the order of the names decides the
    // order of the columns, and a name that fits no curve is passed over.
    if (names.IsBlank())
        for (int i = 0; i < GetNumCurves(); ++i)
        {
            if (NGPOCurve* curve = GetCurve(i))
                curves.push_back(curve);
        }
    else
    {
        bool found = true;
        // The flag is tested only after the name has been looked up, so a name that arrives with
        // the flag already cleared still counts.
        for (XJString name = names.GetFirstToken('|', &found);;
             name = names.GetNextToken('|', &found))
        {
            name.Trim();
            // A blank name between two bars matches no curve; the names
            // after it still count.
            for (int i = 0; !name.IsBlank() && i < GetNumCurves(); ++i)
                if (NGPOCurve* curve = GetCurve(i); curve && curve->GetName() == name)
                {
                    curves.push_back(curve);
                    // Of several curves with the same name the first is taken.
                    break;
                }
            if (!found)
                break;
        }
    }

    // Written beside the file and put in place only when complete; every
    // way out before that leaves what stood there.
    XJOutputFile output(fileName);
    if (!output.Begin())
    {
        if (error)
            *error = NGOutputNotBegunText(output, XJString(""));
        return 0;
    }
    XJASCIIFile file(output.GetTempName(), XJ_FILE_WRITE | XJ_FILE_TEXT);
    if (!file.Open())
        return 0;
    ng_po_plot::ExportWriter out(file);
    if (format == "xjf")
    {
        // Without a window the series format is still written, with this object's name, blank axis
        // names and zeros for the axis figures. The header and separator arguments play no part in
        // this format.
        NGPlot* window = GetPlotWindow();
        const XJString name = window ? window->GetName() : GetName();
        const XJString xName = window ? window->GetUserXAxisTitle() : XJString("");
        const XJString yName = window ? window->GetUserYAxisTitle() : XJString("");
        out.Line("*XJF-1.00");
        out.Line("");
        out.Line("*2DPLOTSERIES");
        out.Line(XJString::Format("%%NAME \"%s\"", ~name));
        out.Line(XJString::Format("%%XAXIS_NAME \"%s\"", ~xName));
        out.Line(XJString::Format("%%YAXIS_NAME \"%s\"", ~yName));
        out.Line(XJString::Format("%%XAXIS_MIN %g", window ? window->GetXMin() : 0.0));
        out.Line(XJString::Format("%%XAXIS_MAX %g", window ? window->GetXMax() : 0.0));
        out.Line(XJString::Format("%%XAXIS_UNIT %g", window ? window->GetRememberedXStep() : 0.0));
        out.Line(XJString::Format("%%YAXIS_MIN %g", window ? window->GetYMin() : 0.0));
        out.Line(XJString::Format("%%YAXIS_MAX %g", window ? window->GetYMax() : 0.0));
        out.Line(XJString::Format("%%YAXIS_UNIT %g", window ? window->GetRememberedYStep() : 0.0));
        for (size_t s = 0; s < curves.size(); ++s)
        {
            out.Line(XJString::Format("%%SERIES %d", int(s + 1)));
            out.Line(XJString::Format("%%SERIES_NAME \"%s\"", ~curves[s]->GetName()));
            const XJFloatArray& x = curves[s]->GetXValues();
            const XJFloatArray& y = curves[s]->GetYValues();
            for (int i = 0; i < x.GetNumItems(); ++i)
            {
                out.Value(double(x[i]));
                out.Append(" ", 1);
                // A missing y is written as the large filler number, not left blank as in the
                // table, so every line keeps its two figures.
                out.Value(i < y.GetNumItems() ? double(y[i]) : 3.4028235e38);
                out.Append("\n", 1);
            }
        }
        // Finish runs before Commit is entered, so the temporary file is complete and closed by
        // the time it is put in place.
        return output.Commit(out.Finish()) ? 1 : 0;
    }

    if (!header.IsBlank())
        out.Line(header);
    // With no curve selected the file holds at most the header and still counts as exported.
    if (!curves.empty())
    {
        // Exactly the same abscissae, else a merge: values of nearly equal
        // x would otherwise stand in the row of another x.
        bool sameX = true;
        // Comparing each curve with the one before it suffices, as equality carries along the
        // chain. A single curve skips the loop and is never merged; an abscissa that is not a
        // number equals nothing and forces the merge.
        for (size_t c = 1; c < curves.size() && sameX; ++c)
        {
            const XJFloatArray& a = curves[c]->GetXValues();
            const XJFloatArray& b = curves[c - 1]->GetXValues();
            sameX = a.GetNumItems() == b.GetNumItems();
            for (int i = 0; sameX && i < a.GetNumItems(); ++i)
                sameX = a[i] == b[i];
        }
        // Declared outside the branches because x and ys point into them until the last row is
        // written.
        XJFloatArray mergedX;
        XJOArray<XJFloatArray> mergedY;
        const XJFloatArray* x = &curves[0]->GetXValues();
        std::vector<const XJFloatArray*> ys;
        if (sameX)
            for (NGPOCurve* curve : curves)
                ys.push_back(&curve->GetYValues());
        else
        {
            XJOArray<XJVectorArray> points;
            if (!points.SetSize(int(curves.size())))
            {
                // Leaves without Commit, so an existing file of that name is not replaced. The
                // same holds for the other early returns below.
                file.Close();
                return 0;
            }
            for (size_t c = 0; c < curves.size(); ++c)
            {
                const XJFloatArray& cx = curves[c]->GetXValues();
                const XJFloatArray& cy = curves[c]->GetYValues();
                // Only complete pairs go into the merge: a curve with 5 x and 3 y contributes 3
                // points.
                const int n =
                    cx.GetNumItems() < cy.GetNumItems() ? cx.GetNumItems() : cy.GetNumItems();
                if (n > 0 && !points[int(c)].SetSize(n))
                {
                    file.Close();
                    return 0;
                }
                for (int i = 0; i < n; ++i)
                    points[int(c)].SetGrow(i, XJVector(cx[i], cy[i], 0.0f));
            }
            if (!XJMergeCurves(points, mergedX, mergedY, true))
            {
                file.Close();
                return 0;
            }
            // From here both branches look alike: one x column, and one y array per curve. The
            // addresses are taken only after the merge has finished filling the arrays.
            x = &mergedX;
            for (int c = 0; c < mergedY.GetNumItems(); ++c)
                ys.push_back(&mergedY[c]);
        }
        const char* sep = ~separator;
        const size_t sepLength = size_t(separator.GetLength());
        for (int i = 0; i < x->GetNumItems(); ++i)
        {
            out.Value(double((*x)[i]));
            for (const XJFloatArray* y : ys)
            {
                out.Append(sep, sepLength);
                // A y array shorter than the x column gets the filler, which the next test turns
                // into a blank field. Its 12 blanks match the width of FormatValue, so the columns
                // stay aligned.
                const float v = i < y->GetNumItems() ? (*y)[i] : 3.4028235e38f;
                if (v > ng_po_plot::kUndefinedAbove)
                    out.Append("            ", 12);
                else
                    out.Value(double(v));
            }
            out.Append("\n", 1);
        }
    }
    return output.Commit(out.Finish()) ? 1 : 0;
}

// -- The plot in a 3D view ------------------------------------------------------

int NGPOPlot::FindViewShowingPlot() const
{
    // Gives the first view that holds the engine plot of this id, or kNoView.
    XJViewManager* views = NGGetViewManager();
    for (int i = 0; views && i < views->GetNumViews(); ++i)
        if (XJView* view = views->GetView(i))
            if (view->FindPlot(GetID()))
                return view->GetID();
    return kNoView;
}

void NGPOPlot::FillViewList(NGPropValDynamicEnum* value) const
{
    if (!value)
        return;
    // Rebuilt on each read, because views can be opened, closed or renamed in between. The items
    // carry view ids, not positions, so a choice does not shift when another view goes.
    value->ClearItems();
    value->AddItem(kNoView, "None", false);
    XJViewManager* views = NGGetViewManager();
    for (int i = 0; views && i < views->GetNumViews(); ++i)
        if (XJView* view = views->GetView(i))
            value->AddItem(view->GetID(), view->GetTitle(), false);
    // The view that holds the engine plot, so that the plot there keeps
    // following its curves after a read.
    value->SetCurrentID(FindViewShowingPlot());
}

int NGPOPlot::ShowInViewID() const
{
    const NGPropVal* value = FindValue(kShowInView);
    return value ? value->GetInt() : kNoView;
}

// Moves the engine plot to the chosen view. It is taken out of all views first, so it is never
// shown in two, and an existing engine plot is reused rather than made again.
int NGPOPlot::CreateConnect3DViewPlot(NGPropVal* value)
{
    const int viewID = value ? value->GetInt() : kNoView;
    XJPlotManager* engine = XJAPIGetPlotManager();
    XJViewManager* views = NGGetViewManager();
    XJPlot* plot = engine ? engine->Find(GetID()) : nullptr;
    for (int i = 0; views && i < views->GetNumViews(); ++i)
        if (XJView* view = views->GetView(i))
            if (view->RemovePlot(GetID()))
                view->RequestRedraw(false);
    // With no view chosen the engine plot itself is dropped too, and the next choice of a view
    // makes a new one.
    if (viewID == kNoView || viewID < 0)
    {
        if (engine && plot)
            engine->RemoveByID(GetID());
        if (views)
            views->RedrawAllViews(false);
        return 1;
    }
    XJView* view = views ? views->FindViewByID(viewID) : nullptr;
    if (!view || !engine)
        return 0;
    if (!plot)
    {
        // The reference holds the new plot until the engine's manager has it. After this block the
        // plain pointer is used, so the manager must be the one keeping the plot alive.
        const XJRef<XJPlot> made(new (std::nothrow) XJPlot);
        if (!made)
            return XJAllocationError("NGPOPlot::CreateConnect3DViewPlot()", __FILE__, __LINE__);
        made->SetID(GetID());
        if (engine->AddPlot(made.Get()) < 0)
            return XJAllocationError("NGPOPlot::CreateConnect3DViewPlot()", __FILE__, __LINE__);
        plot = made.Get();
    }
    // The plots the view already shows make way, so this one replaces them.
    view->RemovePlotsFrom(0);
    view->AddPlot(plot);
    // A starting position only: the next refresh sets the viewport from the size property.
    plot->SetRelativeViewport(XJRectF(0.3f, 0.3f, 1.0f, 1.0f));
    view->RequestRedraw(false);
    return 1;
}

// Returns 1 also when the plot is shown in no view, so 0 means a real failure: no engine plot, no
// window, an unknown view or no memory.
int NGPOPlot::Update3DViewPlot()
{
    const int viewID = ShowInViewID();
    if (viewID < 0 || viewID == kNoView)
        return 1;
    XJPlotManager* engine = XJAPIGetPlotManager();
    if (!UpdateSettingsTo3DViewPlot(viewID, engine ? engine->Find(GetID()) : nullptr))
        return 0;
    if (XJViewManager* views = NGGetViewManager())
        if (XJView* view = views->FindViewByID(viewID))
            view->RequestRedraw(false);
    return 1;
}

int NGPOPlot::UpdateSettingsTo3DViewPlot(int viewID, XJPlot* plot)
{
    NGPlot* window = GetPlotWindow();
    XJViewManager* views = NGGetViewManager();
    if (!plot || !window)
        return 0;
    if (viewID < 0 || viewID == kNoView)
        return 1;
    if (!views || !views->FindViewByID(viewID))
        return 0;
    plot->SetTitle(window->GetName());
    // These are the titles on display, derived ones included, and not just those the user typed.
    plot->GetXAxis().SetTitle(window->GetXAxisTitle());
    plot->GetYAxis().SetTitle(window->GetYAxisTitle());
    plot->SetShowTitle(true);
    plot->GetXAxis().SetShowTitle(true);
    plot->GetYAxis().SetShowTitle(true);
    plot->SetShowLegend(window->IsLegendEnabled());
    const bool marker = window->GetMarker() != nullptr;
    plot->SetShowVerticalMarkerLine(marker);
    plot->SetShowMarkerLines(marker);
    plot->SetShowHorizontalMarkerLine(false);
    window->PassMarkerTo(plot);

    unsigned char bg[3], lg[3];
    window->Get3DViewBackgroundColor(bg);
    window->Get3DViewLegendColor(lg);
    // Text, axes, grid and curve markers all take black or white from the plot background; the
    // legend text is worked out from its own background further down.
    const XJColor contrast = ng_po_plot::Contrast(bg[0], bg[1], bg[2]);
    plot->SetBackgroundColor(XJColor(bg[0], bg[1], bg[2]));
    plot->SetTextColor(contrast);
    plot->SetAxesColor(contrast);
    plot->SetAxesTextColor(contrast);
    plot->SetGridColor(contrast);
    plot->SetLegendBackgroundColor(XJColor(lg[0], lg[1], lg[2]));
    plot->SetLegendTextColor(ng_po_plot::Contrast(lg[0], lg[1], lg[2]));

    plot->GetXAxis().SetAutoMin(ng_po_plot::IsAuto(FindValue(kXMin)));
    plot->GetXAxis().SetAutoMax(ng_po_plot::IsAuto(FindValue(kXMax)));
    plot->GetYAxis().SetAutoMin(ng_po_plot::IsAuto(FindValue(kYMin)));
    plot->GetYAxis().SetAutoMax(ng_po_plot::IsAuto(FindValue(kYMax)));
    // The numbers are copied even for automatic ends, so the 3D copy starts from the range the
    // window shows.
    plot->GetXAxis().SetMinMax(float(window->GetXMin()), float(window->GetXMax()));
    plot->GetYAxis().SetMinMax(float(window->GetYMin()), float(window->GetYMax()));

    const NGPropVal* size = FindValue(k3DPlotSize);
    const int sizeChoice = size ? size->GetInt() : 0;
    const XJRectF viewports[3] = {XJRectF(0.3f, 0.3f, 1.0f, 1.0f), XJRectF(0.0f, 0.0f, 1.0f, 1.0f),
                                  XJRectF(-1.0f, -1.0f, 1.0f, 1.0f)};
    // The size choice is an index into the three viewports, and anything outside 0 to 2 falls back
    // to the first. Choice 2, the largest, is drawn opaque, while the others let about a third of
    // the scene show through.
    plot->SetRelativeViewport(viewports[sizeChoice >= 0 && sizeChoice <= 2 ? sizeChoice : 0]);
    plot->SetBackgroundAlpha(sizeChoice == 2 ? 255 : 170);

    // The curves are rebuilt on every refresh, so deleted or renamed ones need no tracking.
    plot->RemoveAllCurves();
    for (int i = 0; i < GetNumCurves(); ++i)
    {
        NGPOCurve* curve = GetCurve(i);
        if (!curve)
            continue;
        auto* engineCurve = new (std::nothrow) XJPlotCurve;
        if (!engineCurve)
            return XJAllocationError("NGPOPlot::UpdateSettingsTo3DViewPlot", __FILE__, __LINE__);
        engineCurve->SetName(curve->GetTitle());
        engineCurve->SetData(curve->GetXValues(), curve->GetYValues());
        engineCurve->SetID(curve->GetID());
        // Colour and marker come from the curve as the window draws it. If the window has none for
        // this key, the engine curve keeps its default colour and gets no marker.
        const QwtPlotCurve* drawn = window->GetCurve(curve->GetCurveKey());
        if (drawn)
        {
            const QColor c = drawn->pen().color();
            engineCurve->SetLineColor(XJColor(uchar(c.red()), uchar(c.green()), uchar(c.blue())));
        }
        const bool hasMarker =
            drawn && drawn->symbol() && drawn->symbol()->style() != QwtSymbol::NoSymbol;
        // Marker types run from 1 to 10 by the curve's place and then repeat: places 0, 9 and 10
        // get 1, 10 and 1. The window's own symbol decides only whether there is a marker, not
        // which one.
        engineCurve->SetMarkerType(hasMarker ? (i % 10) + 1 : 0);
        engineCurve->SetMarkerColor(contrast);
        // A refused curve is deleted by the plot.
        if (plot->AddCurve(engineCurve) < 0)
        {
            return XJAllocationError("NGPOPlot::UpdateSettingsTo3DViewPlot", __FILE__, __LINE__);
        }
    }
    return 1;
}
