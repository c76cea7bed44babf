/*
 * Keeps the curves of one plot in a curve class it owns and passes additions and removals on to
 * the plot window. The window is not held but looked up by this object's id on each use, so curves
 * can be added and removed without one. Axis ranges and titles are taken from the curves in the
 * class, so a curve has to be in it before they are updated.
 */
#include "NGPOPlot.h"

#include "NGGlobals.h"
#include "NGOCCurve.h"
#include "NGPOCurve.h"
#include "NGPlot.h"
#include "NGPlotManager.h"
#include "NGProject.h"
#include "NGViewCase.h"

#include "XJONumericArrays.h"
#include "XJOValueTypes.h"

#include <new>

NGPOPlot::NGPOPlot() : NGPropertiesObject(1024)
{
    SetClassName("NGPOPlot");
    // The pointer stays null if no class is made or it is of another type, so the methods that use
    // the curves test it first.
    m_pCurves.reset(dynamic_cast<NGOCCurve*>(NGCreateObjectClass(2048, nullptr, this)));
}

NGPOPlot::~NGPOPlot()
{
    NGProject* project = NGGetProject();
    NGPlotManager* plots = project ? project->GetPlotManager() : nullptr;
    if (plots && plots->RemovePlot(GetID()))
    {
        // The last remaining plot becomes the active one. With none left the index is -1, GetPlot
        // answers null and the active id becomes -1.
        NGPlot* last = plots->GetPlot(plots->GetNumPlots() - 1);
        plots->SetActivePlotID(last ? last->GetID() : -1);
    }
}

// The plot's own values (titles, scales, legend) follow with the plot
// properties; until then they are kept as set.
bool NGPOPlot::ApplyValue(int, int* status, int* updateFlags)
{
    SetStatusWord(status, 0);
    if (updateFlags)
        *updateFlags = 0;
    return true;
}

bool NGPOPlot::ReadValue(int, int* status)
{
    // Reporting unchanged leaves the values as the editor set them.
    SetStatusWord(status, NGPropVal::kUnchanged);
    return true;
}

NGObjectClass* NGPOPlot::GetChildObjectClass()
{
    return m_pCurves.get();
}

NGPlot* NGPOPlot::GetPlotWindow() const
{
    NGProject* project = NGGetProject();
    NGPlotManager* plots = project ? project->GetPlotManager() : nullptr;
    return plots ? plots->GetPlotByID(GetID()) : nullptr;
}

int NGPOPlot::CreatePlotWindow()
{
    NGProject* project = NGGetProject();
    NGPlotManager* plots = project ? project->GetPlotManager() : nullptr;
    return plots ? plots->CreatePlot(this) : 0;
}

void NGPOPlot::AddCurveToWindow(NGPOCurve* curve)
{
    if (NGPlot* window = GetPlotWindow())
        window->AddCurve(curve);
}

// The curve gets its id, name, plot and class before it joins the class and the window; its values
// are created and read after that, and its data and the titles are updated last.
NGPOCurve* NGPOPlot::AddCurve(int kind, const XJString& name)
{
    if (!m_pCurves)
        return nullptr;
    auto* curve = new (std::nothrow) NGPOCurve(kind);
    if (!curve)
        return nullptr;
    const int id = m_pCurves->GetNextFreeObjectID();
    curve->SetID(id);
    XJString text = name;
    text.Trim();
    if (text.IsEmpty())
    {
        const XJString stem = NGPOCurve::DefaultNameStem(kind);
        // The number is the id plus one, so the curve with id 0 gets the stem followed by 1.
        text = stem + XJString::Format("%d", id + 1);
    }
    curve->SetCurveName(text);
    curve->SetPlot(this);
    curve->SetObjectClass(m_pCurves.get());
    curve->InitFromViewCase(NGGetActiveViewCase());
    m_pCurves->AddPropertiesObject(curve);
    AddCurveToWindow(curve);
    curve->CreateValues();
    curve->ReadValues();
    curve->UpdateCurveData();
    UpdateTitles();
    return curve;
}

// Unlike AddCurve, the name is used as given, without trimming or a default, and the data come
// from the arrays and not from the active view case.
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
    const int index = m_pCurves && curve ? m_pCurves->FindPropertiesObjectIndex(curve->GetID()) : -1;
    // Ids are handed out per curve class, so a curve of another plot can have the same id;
    // comparing the pointers keeps it from removing ours.
    if (index < 0 || m_pCurves->GetPropertiesObject(index) != curve)
        return false;
    if (NGPlot* window = GetPlotWindow())
    {
        // The key is read from the curve, so this comes before the class lets go of it. The axes
        // are scaled last, when the curve no longer counts.
        window->RemoveCurve(curve->GetCurveKey());
        m_pCurves->RemovePropertiesObject(index);
        ApplyAxisRanges();
        return true;
    }
    m_pCurves->RemovePropertiesObject(index);
    return true;
}

void NGPOPlot::ApplyAxisRanges()
{
    NGPlot* window = GetPlotWindow();
    if (!window)
        return;
    XJFloatRangeIds x, y;
    if (m_pCurves)
        m_pCurves->GetDataRange(&x, &y);
    // A minimum above the maximum on either axis means there is no data to scale to, and the
    // window scales itself.
    if (x.min > x.max || y.min > y.max)
        window->SetAutoScale();
    else
    {
        // A flat range still needs room to draw.
        const double xPad = x.max > x.min ? 0.0 : 0.5;
        // If every y is 3, the axis runs from 2.5 to 3.5; a range with any extent gets no padding.
        const double yPad = y.max > y.min ? 0.0 : 0.5;
        window->SetXScale(double(x.min) - xPad, double(x.max) + xPad, 0.0);
        window->SetYScale(double(y.min) - yPad, double(y.max) + yPad, 0.0);
    }
    window->Replot();
}

void NGPOPlot::UpdateTitles()
{
    NGPlot* window = GetPlotWindow();
    if (!window || !m_pCurves || m_pCurves->GetNumCurves() == 0)
        return;
    // Curve 0 alone supplies the titles, whatever the later curves show.
    auto* first = dynamic_cast<NGPOCurve*>(m_pCurves->GetCurve(0));
    if (!first)
        return;
    XJString xTitle, yTitle;
    first->GetAxisTitles(xTitle, yTitle);
    window->ShowDerivedAxisTitles(xTitle, yTitle);
}
