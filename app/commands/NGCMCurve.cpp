/*
 * Runs the curve commands on the active plot. New and Delete open a command scope and require a
 * project before they look the plot up, while AddDerived goes straight to the plot. A curve added
 * by either route is selected through SelectLastCurve before the user interface is told, so the
 * selection it hears about is already in place. Failures return through ReportError before any
 * notification is sent.
 */
#include "NGCMCurve.h"

#include "NGCommandIds.h"
#include "NGGlobals.h"
#include "NGOCCurve.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPlotManager.h"
#include "NGUILink.h"

#include "XJOViewManager.h"

namespace ng_cm_curve
{
} // namespace ng_cm_curve

NGCMCurve::NGCMCurve()
{
    SetClassName("NGCMCurve");
    m_iObjectClassType = 2048;
}

NGCMCurve::~NGCMCurve() = default;

NGPOPlot* NGCMCurve::ActivePlot() const
{
    // Null without a plot manager as well as without an active plot; the callers report both the
    // same way.
    NGPlotManager* plots = NGGetPlotManager();
    return plots ? plots->GetActivePlot() : nullptr;
}

void NGCMCurve::SelectLastCurve(NGPOPlot* plot)
{
    // Relies on the curve just added standing last in the class: with three curves, the one at
    // index 2 is selected.
    NGOCCurve* curves = plot->GetCurveClass();
    const int n = curves ? curves->GetNumCurves() : 0;
    if (n > 0)
        curves->SetSelectionByObjectID(curves->GetCurve(n - 1)->GetID(), true, false, false);
}

unsigned int NGCMCurve::New(const XJString& name, const XJString& type)
{
    NGCommandScope scope(this, kNGCmdCurveNew);
    if (!RequireProject())
        return kStatusNotStarted;
    NGPOPlot* plot = ActivePlot();
    if (!plot)
        return ReportError("Cannot create new curve, no active plot");
    XJString word = type;
    word.Trim();
    word.MakeLower();
    // A kind of 0 means the word is not known; it is refused before the plot is touched.
    const int kind = NGPOCurve::KindOfKeyword(word);
    if (!kind)
        return ReportError("Invalid curve type specification");
    NGPOCurve* curve = plot->AddCurve(kind, name);
    if (!curve)
        return ReportError("Error creating curve");
    // The log takes the name the curve ended up with, not the one asked for.
    LogCommandFormatted("\"%s\", %s", ~curve->GetName(), ~word);
    SelectLastCurve(plot);
    const unsigned int status = PrintInfo("Added new curve \"%s\"", ~curve->GetName());
    if (NGUILink* link = GetUILink())
    {
        link->ObjectAddedDeleted(2048);
        link->ObjectSelectionChanged(2048);
    }
    return status;
}

unsigned int NGCMCurve::Delete(const XJString& name)
{
    NGCommandScope scope(this, kNGCmdCurveDelete);
    if (!RequireProject())
        return kStatusNotStarted;
    NGPOPlot* plot = ActivePlot();
    if (!plot)
        return ReportError("Cannot delete curve, no active plot");
    NGOCCurve* curves = plot->GetCurveClass();
    // No curve class, no match and an object of another type all give null here, and so one error.
    auto* curve = curves ? dynamic_cast<NGPOCurve*>(curves->FindCurveByName(name)) : nullptr;
    if (!curve)
        return ReportError("Cannot delete curve. Curve %s not found", ~name);
    // Copied before RemoveCurve, so that the message below does not read the name from a removed
    // curve.
    const XJString found = curve->GetName();
    LogCommandQuoted(name);
    if (!plot->RemoveCurve(curve))
        return ReportError("Error deleting curve");
    const unsigned int status = PrintInfo("Delete curve \"%s\"", ~found);
    if (NGUILink* link = GetUILink())
        link->ObjectAddedDeleted(2048);
    if (XJViewManager* views = GetViewManager())
        views->RedrawAllViews(false);
    return status;
}

unsigned int NGCMCurve::AddDerived(const XJString& name, const XJFloatArray& x,
                                   const XJFloatArray& y)
{
    NGPOPlot* plot = ActivePlot();
    if (!plot)
        return ReportError("Cannot create new curve, no active plot");
    NGPOCurve* curve = plot->AddDerivedCurve(name, x, y);
    if (!curve)
        return ReportError("Error creating curve");
    SelectLastCurve(plot);
    const unsigned int status = PrintInfo("Added new derived curve \"%s\"", ~curve->GetName());
    if (NGUILink* link = GetUILink())
    {
        link->ObjectAddedDeleted(2048);
        link->ObjectSelectionChanged(2048);
    }
    return status;
}
