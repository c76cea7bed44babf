/*
 * Carries out three plot commands: it makes a plot, switches the active plot, and writes the
 * selected plot to an image. The plot objects live in the object class of kind 1024, while the
 * project's plot manager builds the plot for such an object and keeps the id of the active one, so
 * the two are tied together by that id. Each method refuses without a project and writes to the
 * log only past its last error return.
 */
#include "NGCMPlot.h"

#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGObjectNames.h"
#include "NGPOPlot.h"
#include "NGPlot.h"
#include "NGPlotManager.h"
#include "NGProject.h"
#include "NGUILink.h"

#include "XJOStringArray.h"

#include <new>

namespace ng_cm_plot
{
enum
{
    kActivate = 100014,
    kNew = 100016,
    kSaveimage = 100020
};

// Null without a project, so callers test the manager before they use it.
NGPlotManager* Plots()
{
    NGProject* project = NGGetProject();
    return project ? project->GetPlotManager() : nullptr;
}
} // namespace ng_cm_plot

NGCMPlot::NGCMPlot()
{
    SetClassName("NGCMPlot");
    // Its commands act on the objects of kind 1024 (plots).
    m_iObjectClassType = 1024;
}

NGCMPlot::~NGCMPlot() = default;

unsigned int NGCMPlot::New(const XJString& name)
{
    NGCommandScope scope(this, ng_cm_plot::kNew);
    if (!RequireProject())
        return 17;
    NGObjectClass* plots = GetObjectClass();
    NGPlotManager* manager = ng_cm_plot::Plots();
    // Deleted here only while it has not joined the class. Delete on null does nothing, so one
    // test covers a missing class, manager, plot or curve class.
    auto* plot = new (std::nothrow) NGPOPlot;
    if (!plots || !manager || !plot || !plot->GetCurveClass())
    {
        delete plot;
        return ReportError("Error adding new plot, out of memory");
    }
    XJString base = name;
    base.Trim();
    if (base.IsEmpty())
        base = "Plot";
    // Found before the plot joins the class, so that its own name cannot count as taken.
    const XJString finalName = plots->GetUniqueObjectName(base);
    plot->SetID(plots->GetNextFreeObjectID());
    plot->SetName(finalName);
    plot->SetObjectClass(plots);
    plots->AddPropertiesObject(plot);
    manager->CreatePlot(plot);
    plot->CreateValues();
    plot->ReadValues();
    const unsigned int status = PrintInfo("Added new plot \"%s\"", ~finalName);
    // Logs the name the plot really got, which differs from the request when that was blank or
    // already taken.
    LogCommandQuoted(finalName);
    plots->SetSelectionByObjectID(plot->GetID(), true, false, false);
    manager->SetActivePlotID(plot->GetID());
    if (NGUILink* link = GetUILink())
    {
        link->ObjectSelectionChanged(3840);
        link->ObjectAddedDeleted(1024);
        link->ActivePlotChanged();
    }
    return status;
}

unsigned int NGCMPlot::Activate(const XJString& name)
{
    NGCommandScope scope(this, ng_cm_plot::kActivate);
    if (!RequireProject())
        return 17;
    NGObjectClass* plots = GetObjectClass();
    NGPlotManager* manager = ng_cm_plot::Plots();
    if (!plots || !manager)
        return 17;
    XJStringArray names;
    plots->GetObjectNames(names);
    XJIntArray matches;
    // The index counts in names, which has to run parallel to the class's objects, since the same
    // number fetches the plot.
    const int index = NGMatchObjectNames(names, name, true, matches);
    NGPropertiesObject* plot = plots->GetPropertiesObject(index);
    if (!plot)
        return ReportError("Couldn't find any plots matching name \"%s\"", ~name);
    if (matches.GetNumItems() > 1)
        PrintWarning("Multiple (%d) plots matching name, selecting first match",
                     matches.GetNumItems());
    // Returns ahead of the log and the notice, so activating the active plot again leaves no trace
    // but the message.
    if (manager->GetActivePlotID() == plot->GetID())
        return PrintInfo("Plot \"%s\" already active", ~plot->GetName());
    manager->SetActivePlotID(plot->GetID());
    if (NGUILink* link = GetUILink())
        link->ActivePlotChanged();
    LogCommandQuoted(name);
    return PrintInfo("Plot \"%s\" set active", ~plot->GetName());
}

unsigned int NGCMPlot::Saveimage(const XJString& fileName, const XJString& formatText)
{
    NGCommandScope scope(this, ng_cm_plot::kSaveimage);
    if (!RequireProject())
        return 17;
    XJString format = formatText;
    format.Trim();
    format.MakeUpper();
    if (format.IsBlank())
    {
        // Searched from the end: "run.1.jpg" has its last dot at 5, Mid(6) gives "jpg", and this
        // becomes "JPG" and then "JPEG". Without a dot the format stays empty and goes to
        // SaveImage like that.
        const int dot = fileName.Find('.', -1, false);
        format = dot >= 0 ? fileName.Mid(dot + 1) : XJString("");
        format.Trim();
        format.MakeUpper();
    }
    if (format == "JPG")
        format = "JPEG";
    NGObjectClass* plots = GetObjectClass();
    // Exactly one plot has to be selected; none and several get the same answer.
    bool one = false;
    if (!plots || !plots->HasSelectedObjects(&one) || !one)
        return ReportError("No plot selected");
    auto* plot = dynamic_cast<NGPOPlot*>(
        plots->GetPropertiesObject(plots->FindNextSelectedObject(0)));
    NGPlot* window = plot ? plot->GetPlotWindow() : nullptr;
    if (!window || !window->SaveImage(fileName, format))
        return ReportError("Error saving 2D plot to file: %s", ~fileName);
    LogCommandFormatted("\"%s\", %s", ~fileName, ~format);
    return PrintInfo("Plot image exported to file %s", ~fileName);
}
