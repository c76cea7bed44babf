// The project's plot windows, in creation order, and the id of the active
// plot. The list does not own the windows: each lives in its dock window,
// which the manager deletes when the plot goes.
#ifndef NGPLOTMANAGER_H
#define NGPLOTMANAGER_H

#include <QPointer>

#include <vector>

class NGObjectClass;
class NGPOCurve;
class NGPlot;
class NGPOPlot;

class NGPlotManager
{
  public:
    NGPlotManager();
    ~NGPlotManager();
    NGPlotManager(const NGPlotManager&) = delete;
    NGPlotManager& operator=(const NGPlotManager&) = delete;

    // 1 when made; 0 when the plot object has a window already or the
    // widget could not be made.
    int CreatePlot(NGPOPlot* plot);
    // 1 when the window of the id was closed and deleted, 0 without one.
    int RemovePlot(int id);
    // Last first; the number left, 0.
    int RemoveAllPlots();

    int GetNumPlots() const { return static_cast<int>(m_plots.size()); }
    // Null outside 0 .. GetNumPlots() - 1.
    NGPlot* GetPlot(int index) const;
    NGPlot* GetPlotByID(int id) const;
    int FindIndexByID(int id) const;

    // -1 when no plot is active; nothing is checked or announced.
    void SetActivePlotID(int id) { m_iActivePlotID = id; }
    int GetActivePlotID() const { return m_iActivePlotID; }
    NGPlot* GetActivePlotWindow() const;
    // The active window's plot object; null when none.
    NGPOPlot* GetActivePlot() const;
    // The plot object of the window with the id; with create, a new plot
    // ("plot new") when none has it.
    NGPOPlot* GetOrCreatePlotObject(int id, bool create);

    // Every curve that NGPOCurve::NeedsRecheck is computed again (emptied
    // with a message when what it shows went), its 3D-view plot follows,
    // and every plot's titles are set again.
    void CheckCurveSources();
    // Every curve computed again, whatever it was computed from (a file
    // was read again); a derived curve keeps the points it was made with.
    void ComputeCurvesAgain();

  private:
    // Each curve the test takes is computed again, with its legend, and
    // its plot's titles and 3D-view plot follow.
    void ComputeCurves(bool (*take)(const NGPOCurve& curve));
    // Not owned; a window the main window took with it reads null.
    std::vector<QPointer<NGPlot>> m_plots;
    int m_iActivePlotID;
    bool m_bChecking = false;
};

// The curve class of the project's active plot; null when none.
NGObjectClass* NGGetActiveCurveClass();

// Fills the cases' plot hooks (NGCasePlotHooks.h, NGPlotCaseOverlays.cpp);
// every plot manager does as it is made.
void NGInstallCasePlotHooks();

#endif
