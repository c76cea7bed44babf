/*
 * Opens, finds and closes the plots' dock windows, and has curves computed again when asked.
 * CreatePlot appends to one list of guarded pointers and the lookups by id or position read it, so
 * a window deleted elsewhere reads as null instead of dangling. The active plot is kept as an id
 * alone and resolved on each request. The free functions act on the project's manager and do
 * nothing without one.
 */
#include "NGPlotManager.h"

#include "NGGlobals.h"
#include "NGPlotCommands.h"
#include "NGOCCurve.h"
#include "NGObjectClass.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPlot.h"
#include "NGUILink.h"

#include "XJOObject.h"

#include <QDockWidget>

#include <cstddef>
#include <new>

NGPlotManager::NGPlotManager() : m_iActivePlotID(-1)
{
    // The cases reach the plots through these from here on.
    NGInstallCasePlotHooks();
}

// The windows went with RemoveAllPlots when the project closed; none is
// deleted here.
NGPlotManager::~NGPlotManager() = default;

int NGPlotManager::CreatePlot(NGPOPlot* plot)
{
    // One window per plot object: ids stay unique in the list, which lets FindIndexByID stop at
    // the first match.
    if (!plot || FindIndexByID(plot->GetID()) >= 0)
        return 0;
    QDockWidget* dock = NGGetMainWindow() ? NGCreateDockWindow(QStringLiteral("Plot"))
                                          : new (std::nothrow) QDockWidget(QStringLiteral("Plot"));
    if (!dock)
        return XJAllocationError("NGPlotManager::CreatePlot", __FILE__, __LINE__);
    dock->resize(320, 240);
    NGPlot* window = new (std::nothrow) NGPlot(dock, plot->GetID(), plot->GetName(), nullptr);
    if (!window)
    {
        // The dock is not in the list yet, so RemovePlot could not reach it later and an empty
        // dock would stay behind.
        delete dock;
        return XJAllocationError("NGPlotManager::CreatePlot", __FILE__, __LINE__);
    }
    dock->setWidget(window);
    window->SetPlotObject(plot);
    window->SetDockWindow(dock);
    if (NGObjectClass* curves = plot->GetCurveClass())
        for (int i = 0; i < curves->GetNumPropertiesObjects(); ++i)
            if (auto* curve = dynamic_cast<NGPOCurve*>(curves->GetPropertiesObject(i)))
                window->AddCurve(curve);
    m_plots.push_back(window);
    // Laid out at the new size before it is placed.
    window->hide();
    window->show();
    dock->hide();
    dock->show();
    if (QWidget* main = NGGetMainWidget())
        dock->move(main->mapToGlobal(QPoint(main->width() - dock->width() - 3, 50)));
    return 1;
}

int NGPlotManager::RemovePlot(int id)
{
    const int index = FindIndexByID(id);
    if (index < 0)
        return 0;
    QPointer<NGPlot> window = m_plots[static_cast<size_t>(index)];
    // Taken out of the list before anything is deleted, so a lookup made while the window goes
    // down no longer finds it.
    m_plots.erase(m_plots.begin() + index);
    // The dock window is the widget's parent: deleting it deletes both.
    if (QDockWidget* dock = window ? window->GetDockWindow() : nullptr)
    {
        NGRemoveDockWindow(dock);
        delete dock;
    }
    else
        delete window.data();
    return 1;
}

int NGPlotManager::RemoveAllPlots()
{
    while (!m_plots.empty())
    {
        NGPlot* last = m_plots.back().data();
        // Each round takes one entry away, so the loop ends: a null entry, or one RemovePlot does
        // not find, is popped directly.
        if (!last || !RemovePlot(last->GetID()))
            m_plots.pop_back();
    }
    return GetNumPlots();
}

NGPlot* NGPlotManager::GetPlot(int index) const
{
    if (index < 0 || index >= GetNumPlots())
        return nullptr;
    return m_plots[static_cast<size_t>(index)];
}

int NGPlotManager::FindIndexByID(int id) const
{
    for (size_t i = 0; i < m_plots.size(); ++i)
        if (m_plots[i] && m_plots[i]->GetID() == id)
            return static_cast<int>(i);
    return -1;
}

NGPlot* NGPlotManager::GetPlotByID(int id) const
{
    // An unknown id gives -1, which GetPlot answers with null.
    return GetPlot(FindIndexByID(id));
}

NGPlot* NGPlotManager::GetActivePlotWindow() const
{
    // The id can outlast its window, since RemovePlot leaves it unchanged; the lookup then gives
    // null.
    return m_iActivePlotID < 0 ? nullptr : GetPlotByID(m_iActivePlotID);
}

NGPOPlot* NGPlotManager::GetActivePlot() const
{
    NGPlot* window = GetActivePlotWindow();
    return window ? window->GetPlotObject() : nullptr;
}

NGPOPlot* NGPlotManager::GetOrCreatePlotObject(int id, bool create)
{
    // With -1 the search is skipped and only creation is left. A window that has the id is
    // answered with its own object, whatever create says.
    if (id != -1)
        if (NGPlot* window = GetPlotByID(id))
            return window->GetPlotObject();
    if (!create)
        return nullptr;
    NGPlotCommands* plots = NGGetPlotCommands();
    if (!plots)
        return nullptr;
    plots->New(XJString(""));
    NGPlot* last = GetPlot(GetNumPlots() - 1);
    NGPOPlot* plot = last ? last->GetPlotObject() : nullptr;
    if (!plot)
        return nullptr;
    // Inside this block the name plots means the object class and hides the command pointer; the
    // Activate call after it is on the commands again.
    if (NGObjectClass* plots = NGGetGlobalObjectClass(1024))
    {
        XJIntArray ids;
        ids.Add(plot->GetID());
        plots->SetSelectedObjectIDs(ids);
    }
    plots->Activate(plot->GetName());
    return plot;
}

NGObjectClass* NGGetActiveCurveClass()
{
    NGPlotManager* plots = NGGetPlotManager();
    NGPOPlot* plot = plots ? plots->GetActivePlot() : nullptr;
    return plot ? plot->GetCurveClass() : nullptr;
}

void NGPlotManager::ComputeCurves(bool (*take)(const NGPOCurve& curve))
{
    // A message box shown on the way runs events that may come back here,
    // or take plots and curves away: each is looked up again.
    if (m_bChecking)
        return;
    m_bChecking = true;
    // Walks a copy, because a plot created or removed on the way changes m_plots and would
    // invalidate the iteration. Copied entries turn null when their window is deleted, and plots
    // added meanwhile are not visited.
    const std::vector<QPointer<NGPlot>> windows = m_plots;
    for (const QPointer<NGPlot>& window : windows)
    {
        const int plotID = window ? window->GetID() : -1;
        bool changed = false;
        for (int k = 0;; ++k)
        {
            NGPlot* current = GetPlotByID(plotID);
            NGPOPlot* plot = current ? current->GetPlotObject() : nullptr;
            // The count is read afresh each round, so the loop also ends when the plot is gone or
            // has lost curves.
            if (!plot || k >= plot->GetNumCurves())
                break;
            NGPOCurve* curve = plot->GetCurve(k);
            if (!curve || !take(*curve))
                continue;
            curve->SetChanged(true);
            curve->UpdateCurveData();
            curve->UpdateLegendText();
            changed = true;
        }
        // The caption names the curves' file, which may have gone after
        // the curves were emptied.
        NGPlot* current = GetPlotByID(plotID);
        if (NGPOPlot* plot = current ? current->GetPlotObject() : nullptr)
        {
            // Titles are set for each plot still there, even when no curve was taken; the 3D-view
            // plot follows only a real recomputation.
            plot->UpdateTitles();
            if (changed)
                plot->Update3DViewPlot();
        }
    }
    m_bChecking = false;
}

void NGPlotManager::CheckCurveSources()
{
    // A lambda without captures converts to the plain function pointer ComputeCurves takes; one
    // with captures would not compile.
    ComputeCurves([](const NGPOCurve& curve) { return curve.NeedsRecheck(); });
}

void NGPlotManager::ComputeCurvesAgain()
{
    ComputeCurves([](const NGPOCurve& curve) { return curve.GetKind() != NGPOCurve::kDerived; });
}

void NGPlotsCheckCurveSources()
{
    if (NGPlotManager* plots = NGGetPlotManager())
        plots->CheckCurveSources();
}

void NGPlotsComputeCurvesAgain()
{
    if (NGPlotManager* plots = NGGetPlotManager())
        plots->ComputeCurvesAgain();
}
